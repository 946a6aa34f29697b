#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "module/match/data/TargetsDataModel.h"
#include "module/match/ui/Fader.h"
#include "module/match/ui/GameScreen.h"
#include "module/match/ui/PlayerCarouselCardModel.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
class PreferenceStore;
class Transform;
}  // namespace touchline::platform

namespace touchline {

class LoadPlayerCarouselCardDataTrigger;
class PlayerCarouselCardView;
struct VotePost;

// What the match vote and the season vote share: one target's responses turned into player
// cards on the wheel of twelve, shown as a sliding window over the circular player list, the
// vote count behind the cards' shares, the snack bar, the wheel's keys and the signed vote post.
// Each screen says through the hooks below which target it votes on, which players it offers,
// how the window moves and what a vote does.
class WheelVotingScreen : public GameScreen {
 public:
  static constexpr std::string_view MissingTargetError =
      "Current Game does not exists in the data feed!. Make sure current_game shared pref. is set "
      "currectly.";
  static constexpr std::string_view RequestCompleteMessage = "Request Complete";
  static constexpr float SnackBarFadeSeconds = 0.25f;
  // The card windowing assumes exactly this many cards, 30 degrees apart.
  static constexpr int CardCount = 12;

  void WriteState(platform::StateWriter& writer) const override;

  // Set in the scene.
  platform::Transform* wheel = nullptr;
  platform::WeakRef<platform::CanvasGroup> snackbarCG;
  LoadPlayerCarouselCardDataTrigger* loadPlayerCarouselCardDataTrigger = nullptr;

  // The wheel's cards, in child order, collected at start.
  std::vector<PlayerCarouselCardView*> CarouselCards;
  platform::Event<const TargetsDataModel&> TargetDataModelReceived;
  platform::Event<bool> VotingRequestComplete;

  bool loadingCardDataFirstTime = true;
  // Player-list indexes of the last and of the first player of the card window: cards 0 to 5
  // show the first six players, 6 to 11 the last six, so the window runs from backCurrentIndex
  // through the end of the list and round to currentIndex.
  int currentIndex = 0;
  int backCurrentIndex = 0;
  int previousTargetIndex = -1;
  // Key of the vote-accepted mark.
  std::string gameID;
  std::string targetName;
  int currentTargetIndex = -1;
  // The user has voted (or, on the match vote, voting is over).
  bool alreadyVoted = false;
  int badFields = 0;
  int totalVotes = 0;
  bool totalVotesReady = false;

  // The player list of the current target, in feed order, the responses not offered left out.
  std::span<PlayerCarouselCardModel> PlayerCardData() {
    return {playerCards.data(), static_cast<std::size_t>(playerCount)};
  }
  std::span<const PlayerCarouselCardModel> PlayerCardData() const {
    return {playerCards.data(), static_cast<std::size_t>(playerCount)};
  }
  // The feed of the latest refresh; null before the first.
  const TargetsDataModel* TargetDataModel() const { return hasModel ? &targetDataModel : nullptr; }

  // The share of `votes` as the cards show it: 0 until the total is known (and for a total of
  // 0), otherwise the whole percentage, rounded down in single precision.
  int Share(int votes) const;

 protected:
  void Start() override;
  void Update() override;

  // Whether a feed handed over is taken at all.
  virtual bool AcceptsFeed() const { return true; }
  // The target this screen votes on; the first of the feed that matches is taken.
  virtual bool IsCurrentTarget(const targets& target) const = 0;
  // Sets alreadyVoted (and whatever the screen shows of the vote's state) for the target found.
  virtual void ShowVoteState(const targets& target) = 0;
  // A feed handed over while AcceptsFeed() says no.
  virtual void OnFeedNotTaken(const TargetsDataModel& /*model*/) {}
  // Whether a response is a player of the wheel.
  virtual bool Offers(const responses& response) const = 0;
  // After a refresh listed its n players, before the cards are filled.
  virtual void OnPlayersListed(int /*n*/) {}
  // After each vote count; the match vote refreshes from it, so it refreshes every frame.
  virtual void OnVotesCounted() {}
  virtual void OnShowScreen() = 0;
  virtual void OnVoted(const std::string& responseID) = 0;
  virtual void OnVoteAccepted() {}
  virtual void OnVoteFailed() {}

  // The player that card j shows when the wheel is filled by position, for n players.
  static int FirstFillIndex(int j, int n);
  // Moves the window one player as a card passes the load zone; the player the card receives.
  int NextCardIndex(bool clockwise, int size);

  // The model refresh, as the feed handed over and each vote count run it.
  void Refresh();
  const targets* CurrentTarget() const;
  // The refresh under way fills the cards by position.
  bool FillsByPosition() const { return loadingCardDataFirstTime && !CarouselCards.empty(); }
  // The wheel back at angle 0 and nudged, as a screen does when it is shown.
  void RestartWheel();
  // The snack bar fading to `alpha` over SnackBarFadeSeconds.
  void FadeSnackBar(float alpha);
  // The user's identity and data-sharing choice; false (and the reason logged) without a
  // dispatcher to take them from.
  bool ReadVoter(VotePost& vote);
  // What a post calls when it ends, while the screen lives: the vote-accepted mark under
  // `markKey` (the key of the post's own target, whatever the screen shows by then), then
  // VotingRequestComplete.
  std::function<void(bool)> CompletionOfPost(std::string markKey);
  platform::PreferenceStore* Preferences() const;
  // The remainder in 0 to size - 1, also for negative values.
  static int Wrap(int value, int size);

 private:
  void OnTargetDataModelReceived(const TargetsDataModel& model);
  void OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card);
  void OnVotingRequestComplete(const std::string& markKey, bool success);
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
