#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "module/match/data/TargetsDataModel.h"
#include "module/match/data/UserHistoryModel.h"
#include "module/match/ui/Fader.h"
#include "module/match/ui/GameScreen.h"
#include "module/match/ui/PlayerCarouselCardModel.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
class Text;
class Transform;
}  // namespace touchline::platform

namespace touchline {

class AllResultScreen;
class LoadPlayerCarouselCardDataTrigger;
class PlayerCarouselCardView;

// The match game's prediction screen: turns the named target's responses into player cards,
// shows them on the wheel of twelve as a sliding window over the circular player list, keeps
// the status line about the vote, and posts the vote the user confirms as a signed JSON post on
// a worker thread. From its first refresh on it refreshes itself every frame, so the status,
// the vote state and the shares follow the clock, the local records and the latest feed.
class VotingScreen : public GameScreen {
 public:
  static constexpr std::string_view ThankYouStatus =
      "Thank you for voting - check back later for the full result.";
  static constexpr std::string_view InProgressStatus = "Voting for this game is still in progress.";
  static constexpr std::string_view OverStatus = "Voting for this game is over.";
  // Shown for the frame of a vote; it ends without a full stop.
  static constexpr std::string_view VotedMessage =
      "Thank you for voting - check back later for the full result";
  static constexpr std::string_view DefaultQuestion = "Guess the first player to score";
  static constexpr std::string_view MissingTargetError =
      "Current Game does not exists in the data feed!. Make sure current_game shared pref. is set "
      "currectly.";
  static constexpr std::string_view RequestCompleteMessage = "Request Complete";
  static constexpr float SnackBarFadeSeconds = 0.25f;
  // The card windowing assumes exactly this many cards, 30 degrees apart.
  static constexpr int CardCount = 12;

  std::string_view TypeName() const override { return "VotingScreen"; }
  void WriteState(platform::StateWriter& writer) const override;

  // Set in the scene.
  platform::WeakRef<AllResultScreen> allResultScreen;
  platform::Transform* wheel = nullptr;
  platform::WeakRef<platform::Text> weekNumber;
  platform::WeakRef<platform::Text> snackBarText;
  platform::WeakRef<platform::CanvasGroup> snackbarCG;
  LoadPlayerCarouselCardDataTrigger* loadPlayerCarouselCardDataTrigger = nullptr;

  // The wheel's cards, in child order, collected at start.
  std::vector<PlayerCarouselCardView*> CarouselCards;
  platform::Event<const TargetsDataModel&> TargetDataModelReceived;
  platform::Event<const UserHistory::UserHistoryModel&> UserHistoryModelReceived;
  platform::Event<bool> VotingRequestComplete;

  bool loadingCardDataFirstTime = true;
  // Player-list index of the last player of the card window.
  int currentIndex = 0;
  // Player-list index of the first player of the card window.
  int backCurrentIndex = 0;
  int previousTargetIndex = -1;
  // Key of the vote-accepted mark (the target name).
  std::string gameID;
  std::string targetName;
  int currentTargetIndex = -1;
  // The user has voted, or voting is over.
  bool alreadyVoted = false;
  int badFields = 0;
  int totalNumberOfPlayers = 0;
  int totalVotes = 0;
  bool totalVotesReady = false;

  // The player list of the current target, in feed order, invalid responses left out.
  std::span<PlayerCarouselCardModel> PlayerCardData() {
    return {playerCards.data(), static_cast<std::size_t>(playerCount)};
  }
  std::span<const PlayerCarouselCardModel> PlayerCardData() const {
    return {playerCards.data(), static_cast<std::size_t>(playerCount)};
  }
  // The feed of the latest refresh; null before the first.
  const TargetsDataModel* TargetDataModel() const { return hasModel ? &targetDataModel : nullptr; }

  // Called by the canvas controller before it hands over the feed for a newly chosen target.
  void SetTargetName(std::string target);
  // The share of `votes` as the cards show it: 0 until the total is known (and for a total of
  // 0), otherwise the whole percentage, rounded down in single precision.
  int Share(int votes) const;
  void ShowSnackBarMessage(std::string_view message);
  // Signs and posts the vote on a worker thread of its own; `onFinished(accepted)` runs on the
  // main loop.
  void PostDataToServer(const std::string& votedResponse, const std::string& target,
                        std::function<void(bool)> onFinished);

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnShowScreen();
  void OnTargetDataModelReceived(const TargetsDataModel& model);
  void OnUserHistoryModelReceived(const UserHistory::UserHistoryModel& model);
  void OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card);
  void OnVoted(const std::string& responseID);
  void OnVotingRequestComplete(bool success);

  void Refresh();
  const targets* CurrentTarget() const;
  void FillCards();
  PlayerCarouselCardModel& NextModel();
  void RequestVoteCount();
  platform::Task CacluateTotalVotes();
  void HandleKeys();
  bool InFront() const;

  TargetsDataModel targetDataModel;
  bool hasModel = false;
  // Models are reused in place from one refresh to the next; playerCount of them are valid.
  std::vector<PlayerCarouselCardModel> playerCards;
  int playerCount = 0;
  platform::TaskId voteCount = 0;
  bool voteCountWanted = false;
  Fader snackBarFade;
};

}  // namespace touchline
