#include "module/match/ui/VotingScreen.h"

#include "module/match/data/Config.h"
#include "platform/json/StateWriter.h"
#include "platform/ui/Text.h"

namespace touchline {

void VotingScreen::Start() {
  TargetDataModelReceived.Subscribe(
      *this, [this](const TargetsDataModel& model) { OnTargetDataModelReceived(model); });
}

void VotingScreen::SetTargetName(const std::string& target) {
  gameID = target;
  targetName = target;
}

void VotingScreen::OnTargetDataModelReceived(const TargetsDataModel& model) {
  if (targetName.empty()) return;
  targetDataModel = model;
  int found = -1;
  for (std::size_t i = 0; i < model.targets.size() && found < 0; ++i) {
    if (model.targets[i].targetName == targetName) found = static_cast<int>(i);
  }
  if (found >= 0) {
    currentTargetIndex = found;
  } else if (currentTargetIndex == -1) {
    GetLog().Error(
        "Current Game does not exists in the data feed!. Make sure current_game shared pref. is "
        "set currectly.");
    currentTargetIndex = 0;
  }
  if (currentTargetIndex >= static_cast<int>(model.targets.size())) return;
  const targets& target = model.targets[static_cast<std::size_t>(currentTargetIndex)];
  if (platform::Text* question = weekNumber.Get()) {
    const Config* config = Config::Instance(GetRuntime());
    const std::string* configured = config && config->ConfigModel
                                        ? &config->ConfigModel->tarnsPredictor.predictionQuestion
                                        : nullptr;
    question->SetText(configured && !configured->empty() ? *configured
                                                         : std::string(DefaultQuestion));
  }
  if (platform::Text* title = matchTitle.Get()) title->SetText(target.metaData.title);
  if (platform::Text* count = playerCount.Get()) {
    int offered = 0;
    for (const responses& answer : target.responses) {
      if (!answer.metaData.playerName.empty() && answer.metaData.playerEnabled) ++offered;
    }
    count->SetText(std::to_string(offered) + " players to pick from");
  }
}

void VotingScreen::WriteState(platform::StateWriter& state) const {
  state.Field("targetName", targetName);
  state.Field("currentTargetIndex", currentTargetIndex);
}

}  // namespace touchline
