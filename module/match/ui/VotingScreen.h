#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "module/match/data/TargetsDataModel.h"
#include "module/match/data/UserHistoryModel.h"
#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
class StateWriter;
class Text;
}  // namespace touchline::platform

namespace touchline {

class AllResultScreen;

// The prediction screen for the match the canvas controller names. For now it shows the
// question, the match and how many players are offered; the player wheel takes their place.
class VotingScreen : public GameScreen {
 public:
  static constexpr std::string_view DefaultQuestion = "Guess the first player to score";

  std::string_view TypeName() const override { return "VotingScreen"; }
  void WriteState(platform::StateWriter& state) const override;

  // Called by the controller before it hands over the feed for a newly chosen match.
  void SetTargetName(const std::string& target);

  platform::Event<const TargetsDataModel&> TargetDataModelReceived;
  platform::Event<const UserHistory::UserHistoryModel&> UserHistoryModelReceived;

  // Scene content.
  platform::WeakRef<AllResultScreen> allResultScreen;
  platform::WeakRef<platform::Text> weekNumber;
  platform::WeakRef<platform::Text> snackBarText;
  platform::WeakRef<platform::CanvasGroup> snackbarCG;
  // The match's title and the players on offer, until the wheel shows them.
  platform::WeakRef<platform::Text> matchTitle;
  platform::WeakRef<platform::Text> playerCount;

  std::string gameID;
  std::string targetName;
  std::optional<TargetsDataModel> targetDataModel;
  int currentTargetIndex = -1;

 protected:
  void Start() override;

 private:
  void OnTargetDataModelReceived(const TargetsDataModel& model);
};

}  // namespace touchline
