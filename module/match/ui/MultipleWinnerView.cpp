/*
 * Fills a popup with rows for a match's winners and fades it in and out. A raise of SetDataModel
 * adds the rows, switches the no-winner line and opens the fade, in that order. The rows
 * themselves are the only record of what is listed: placement, the no-winner line and the state
 * output all go by the live rows under the popup's node. Hiding destroys them, so the next showing
 * starts from the top.
 */
#include "module/match/ui/MultipleWinnerView.h"

#include <vector>

#include "module/match/data/DataDispatcher.h"
#include "module/match/ui/WinnerRow.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace touchline {

namespace {

// The rows under the popup's node that a hide has not yet destroyed.
std::vector<const WinnerRow*> LiveRows(const platform::Object& popUp) {
  std::vector<const WinnerRow*> rows;
  for (const platform::Object* child : popUp.Children()) {
    // A destroyed child can still be among the children; counting it would push new rows too far
    // down.
    if (child->IsDestroyed()) continue;
    if (const auto* row = child->GetComponent<WinnerRow>()) rows.push_back(row);
  }
  return rows;
}

}  // namespace

void MultipleWinnerView::Start() {
  SetDataModel.Subscribe(*this,
                         [this](const MultipleWinnersModel& model) { OnSetDataModel(model); });
}

void MultipleWinnerView::OnSetDataModel(const MultipleWinnersModel& model) {
  // The limit counts list entries, not rows. With four winners and the second unnamed, the first
  // and third get rows and the fourth is not reached.
  for (std::size_t i = 0; i < model.Winners.size() && i < MaxRows; ++i) {
    if (!model.Winners[i].Name.empty()) AddRow(model.Winners[i]);
  }
  if (platform::Object* line = noWinner.Get()) {
    const platform::Object* parent = popUp.Get();
    // Checked after the rows are added, and rows left from an earlier showing count too.
    line->SetActive(parent == nullptr || LiveRows(*parent).empty());
  }
  ShowMultipleWinner();
}

void MultipleWinnerView::AddRow(const Winners& winner) {
  platform::Object* parent = popUp.Get();
  if (parent == nullptr || !winnerRow) return;
  // Counted before the new row exists, or it would count itself. With two live rows and a spacing
  // of 80, the new one lands at y = -160.
  const std::size_t below = LiveRows(*parent).size();
  WinnerRow& row = winnerRow(*parent);
  if (auto* rect = row.GetComponent<platform::RectTransform>()) {
    rect->SetAnchoredPosition({0, -rowSpacing * static_cast<float>(below)});
  }
  if (row.playerHeadshot != nullptr) {
    row.playerHeadshot->SetTexture(placeHolderTexture);
    const auto& lookup = DataDispatcher::UltimateHeadshotLookup(GetRuntime());
    if (auto found = lookup.find(winner.HeadshotUrl); found != lookup.end()) {
      row.playerHeadshot->SetTexture(found->second);
    }
  }
  if (row.playerNumberAndName != nullptr) {
    row.playerNumberAndName->SetText(winner.Number + " " + winner.Name);
  }
  if (row.playerPosition != nullptr) row.playerPosition->SetText(winner.Position);
  if (row.votingPercent != nullptr) row.votingPercent->SetText(winner.VotingPercent + " %");
}

void MultipleWinnerView::ShowMultipleWinner() {
  if (platform::CanvasGroup* group = cg.Get()) fade.Open(*group);
}

void MultipleWinnerView::HideMultipleWinner() {
  if (platform::Object* parent = popUp.Get()) {
    // Clears every child of the node, whether it is a row or not.
    for (platform::Object* child : parent->Children()) GetRuntime().Destroy(*child);
  }
  if (platform::CanvasGroup* group = cg.Get()) fade.Close(*group);
}

bool MultipleWinnerView::IsShown() const {
  const platform::CanvasGroup* group = cg.Get();
  // Goes by the group's interactable flag, not its opacity; without a group the popup counts as
  // hidden.
  return group != nullptr && group->Interactable();
}

void MultipleWinnerView::WriteState(platform::StateWriter& writer) const {
  writer.Field("shown", IsShown());
  writer.BeginArray("rows");
  if (const platform::Object* parent = popUp.Get()) {
    for (const WinnerRow* row : LiveRows(*parent)) {
      writer.BeginElementObject();
      row->WriteState(writer);
      writer.End();
    }
  }
  writer.End();
}

}  // namespace touchline
