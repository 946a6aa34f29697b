#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "module/match/data/TargetsDataModel.h"
#include "module/match/data/UserHistoryModel.h"
#include "module/match/ui/WheelVotingScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
class Text;
}  // namespace touchline::platform

namespace touchline {

class AllResultScreen;

// The match game's prediction screen: the wheel of the named match's players, the prediction
// question, the status line about the vote, and the vote the user confirms, posted to the
// prediction game server. From its first refresh on it refreshes itself every frame, so the
// status, the vote state and the shares follow the clock, the local records and the latest feed.
class VotingScreen : public WheelVotingScreen {
 public:
  static constexpr std::string_view ThankYouStatus =
      "Thank you for voting - check back later for the full result.";
  static constexpr std::string_view InProgressStatus = "Voting for this game is still in progress.";
  static constexpr std::string_view OverStatus = "Voting for this game is over.";
  // Shown for the frame of a vote; it ends without a full stop.
  static constexpr std::string_view VotedMessage =
      "Thank you for voting - check back later for the full result";
  static constexpr std::string_view DefaultQuestion = "Guess the first player to score";

  std::string_view TypeName() const override { return "VotingScreen"; }
  void WriteState(platform::StateWriter& writer) const override;

  // Without a match to vote on: what the next match is, or that there is none.
  static constexpr std::string_view NextMatchCaption = "Next match";
  static constexpr std::string_view NothingToPredictTitle = "Nothing to predict right now";
  static constexpr std::string_view NothingToPredictDetail =
      "Check back when the next match is announced.";
  static constexpr std::string_view PredictionsOpenDetail = "Predictions open at kick-off.";

  // Set in the scene.
  platform::WeakRef<AllResultScreen> allResultScreen;
  platform::WeakRef<platform::Text> weekNumber;
  platform::WeakRef<platform::Text> snackBarText;
  // The wheel with its highlight card and vote button, and what stands in its place while the
  // screen has no match to vote on.
  platform::WeakRef<platform::CanvasGroup> wheelArea;
  platform::WeakRef<platform::CanvasGroup> emptyState;
  platform::WeakRef<platform::Text> emptyCaption;
  platform::WeakRef<platform::Text> emptyTitle;
  platform::WeakRef<platform::Text> emptyDetail;

  platform::Event<const UserHistory::UserHistoryModel&> UserHistoryModelReceived;

  int totalNumberOfPlayers = 0;

  // Called by the canvas controller before it hands over the feed for a newly chosen target.
  void SetTargetName(std::string target);
  void ShowSnackBarMessage(std::string_view message);
  // Signs and posts the vote on a worker thread of its own; `onFinished(accepted)` runs on the
  // main loop. False when nothing was sent: no target, no player or no user to send it for.
  bool PostDataToServer(const std::string& votedResponse, const std::string& target,
                        std::function<void(bool)> onFinished);

 protected:
  void Start() override;

  bool AcceptsFeed() const override { return !targetName.empty(); }
  void OnFeedNotTaken(const TargetsDataModel& model) override;
  bool IsCurrentTarget(const targets& target) const override;
  void ShowVoteState(const targets& target) override;
  bool Offers(const responses& response) const override;
  void OnPlayersListed(int n) override;
  void OnVotesCounted() override;
  void OnShowScreen() override;
  void OnVoted(const std::string& responseID) override;
  void OnVoteAccepted() override;

 private:
  void OnUserHistoryModelReceived(const UserHistory::UserHistoryModel& model);
  // The wheel while the screen has a target, the empty state while it has none.
  void ShowWheel(bool shown);
  void ShowQuestion();
};

}  // namespace touchline
