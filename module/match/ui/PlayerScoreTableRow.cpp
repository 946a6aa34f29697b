/*
 * Fills a table row from one player's details: Awake subscribes Fill to SetDataModel, and Fill
 * writes the texts and takes the headshot from the dispatcher's lookup.
 */
#include "module/match/ui/PlayerScoreTableRow.h"

#include <string>

#include "module/match/data/DataDispatcher.h"
#include "platform/runtime/Object.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace touchline {

void PlayerScoreTableRow::Awake() {
  SetDataModel.Subscribe(*this, [this](const LeaderboardPlayerDetails& details) { Fill(details); });
}

void PlayerScoreTableRow::Fill(const LeaderboardPlayerDetails& details) {
  currentModel = details;
  if (platform::Text* name = playerName.Get()) name->SetText(details.Name);
  if (platform::Text* rank = standing.Get()) {
    // Sibling indexes start at 0, so the first row shows 1. The rank is read at fill time, so
    // reordered rows need filling again.
    rank->SetText(std::to_string(GetObject().SiblingIndex() + 1));
  }
  if (platform::Text* count = score.Get()) count->SetText(std::to_string(details.Score));
  platform::RawImage* headshot = playerHeadShot.Get();
  if (headshot == nullptr) return;
  // Resets a reused row, which would otherwise keep the last player's picture on a lookup miss.
  headshot->SetTexture(tempTexture);
  const auto& lookup = DataDispatcher::UltimateHeadshotLookup(GetRuntime());
  if (auto found = lookup.find(details.HeadShotURL); found != lookup.end()) {
    headshot->SetTexture(found->second);
  }
}

bool PlayerScoreTableRow::ShowsHeadshot() const {
  const platform::RawImage* headshot = playerHeadShot.Get();
  return headshot != nullptr && headshot->Texture() != nullptr &&
         headshot->Texture() != tempTexture;
}

}  // namespace touchline
