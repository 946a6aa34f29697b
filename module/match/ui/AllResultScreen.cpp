#include "module/match/ui/AllResultScreen.h"

#include <cmath>

#include "module/match/ui/CanvasController.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace touchline {

namespace {

bool InProgress(const targets& target, double now) {
  return target.startTime / 1000 < now && now < target.endTime / 1000;
}

bool Upcoming(const targets& target, double now) {
  return target.startTime / 1000 > now;
}

}  // namespace

void AllResultScreen::Start() {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (platform::Button* button = rows[i].voteNow.Get()) {
      button->Clicked.Subscribe(*this, [this, i] {
        if (i < rowTargets.size()) OnCardClick(rowTargets[i]);
      });
    }
  }
  TargetDataModelReceived.Subscribe(
      *this, [this](const TargetsDataModel& model) { OnTargetDataModelReceived(model); });
}

void AllResultScreen::OnTargetDataModelReceived(const TargetsDataModel& model) {
  targetDataModel = model;
  platform::Runtime& runtime = GetRuntime();
  const double now = std::floor(runtime.GetWallClock().UnixSeconds());
  for (const targets& target : model.targets) {
    if (!InProgress(target, now)) continue;
    // The controller's handlers run here, before the next match is looked at.
    if (CanvasController* controller = CanvasController::Instance(runtime)) {
      if (controller->LiveGameFound.SubscriberCount() > 0) {
        controller->LiveGameFound.Raise(target.targetName);
      }
    }
    isAtleastOneGameLive = true;
  }
  if (!isAtleastOneGameLive) {
    if (CanvasController* controller = CanvasController::Instance(runtime)) {
      controller->PostGameMode();
    }
  }
  ShowRows(model, now);
}

void AllResultScreen::ShowRows(const TargetsDataModel& model, double now) {
  // Matches in progress first, where a fan looks for them, then the finished ones.
  rowTargets.clear();
  for (const bool live : {true, false}) {
    for (const targets& target : model.targets) {
      if (rowTargets.size() == rows.size()) break;
      if (Upcoming(target, now) || InProgress(target, now) != live) continue;
      const MatchRow& row = rows[rowTargets.size()];
      if (platform::Text* title = row.title.Get()) {
        title->SetText(target.metaData.title.empty() ? target.targetName : target.metaData.title);
      }
      if (platform::Text* state = row.state.Get()) state->SetText(live ? "In progress" : "Final");
      if (platform::Button* voteNow = row.voteNow.Get()) voteNow->GetObject().SetActive(live);
      rowTargets.push_back(target.targetName);
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (platform::Object* root = rows[i].root.Get()) root->SetActive(i < rowTargets.size());
  }
}

void AllResultScreen::OnCardClick(const std::string& targetName) {
  CardClick.Raise(targetName);
}

void AllResultScreen::WriteState(platform::StateWriter& state) const {
  state.Field("isAtleastOneGameLive", isAtleastOneGameLive);
  state.BeginArray("listed");
  for (const std::string& target : rowTargets) state.Element(target);
  state.End();
}

}  // namespace touchline
