#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/match/data/TargetsDataModel.h"
#include "module/match/data/UserHistoryModel.h"
#include "module/match/ui/GameScreen.h"
#include "module/match/ui/MatchCardModel.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class Object;
}

namespace touchline {

class MatchCardDataTrigger;
class MatchCardView;
class MultipleWinnerView;

// The results screen, home of post mode: the finished matches of the feed as cards on a wheel
// of twelve slots, which the load zone refills as they pass it so that the wheel scrolls
// through any number of matches. Processing a feed is also where the match game finds a match
// in progress: it raises the controller's LiveGameFound for each, and puts the controller into
// post mode while none has been in progress since the scene started.
class AllResultScreen : public GameScreen {
 public:
  // The layout assumes exactly this many slots, 30 degrees apart.
  static constexpr int SlotCount = 12;
  static constexpr float TwoCardsRotation = 20;
  static constexpr float FewCardsRotation = 8;

  std::string_view TypeName() const override { return "AllResultScreen"; }
  void WriteState(platform::StateWriter& writer) const override;

  // Set in the scene: the wheel, whose children are the card slots.
  platform::WeakRef<platform::Object> wheel;
  platform::WeakRef<MatchCardDataTrigger> loadMatchCardDataTrigger;
  platform::WeakRef<MultipleWinnerView> multipleWinnerView;

  // The finished matches of the last feed, in feed order.
  std::vector<MatchCardModel> MatchCardData;
  // The slots' cards in child order, collected at start.
  std::vector<MatchCardView*> CarouselCards;
  platform::Event<const std::string&> CardClick;
  platform::Event<const TargetsDataModel&> TargetDataModelReceived;
  bool loadingCardDataFirstTime = true;
  // The matches at the two ends of the window the wheel shows: currentIndex where a
  // counter-clockwise turn brings the next matches in, backCurrentIndex where a clockwise one does.
  int currentIndex = 0;
  int backCurrentIndex = 0;
  std::optional<TargetsDataModel> targetDataModel;
  int totalMatchCardValidToShow = 0;
  // A match was in progress in some feed since the screen was created; never cleared.
  bool isAtleastOneGameLive = false;
  // The user's answers from the history, target name to player name; it only grows.
  std::map<std::string, std::string> UserHistory;

  void OnTargetDataModelReceived(const TargetsDataModel& model);
  void OnUserHistoryReceived(const ::touchline::UserHistory::UserHistoryModel& history);
  void OnMatchCardDataTrigger(MatchCardView& card);
  // A card asked for the voting screen of its match.
  void OnCardClick(const std::string& targetName);
  void OnMultipleWinnersPopUp(const MultipleWinnersModel& model);
  // The voting screen's report of an accepted vote; nothing to do here.
  void OnVotingRequestComplte(bool) {}

  // The target's correct responses that name a player, with their share of all its votes.
  static std::vector<Winners> WinningPlayer(const targets& target);
  // The player name of the target's response `userInput`; empty when there is none.
  static std::string GetOfflineVote(const std::string& userInput, const targets& target);

 protected:
  void Start() override;
  void Update() override;

 private:
  MatchCardModel MakeCard(const targets& target, std::int64_t now);
  void LayOutCards();
  // Each card that shows a match again with that match's refreshed data.
  void RefreshShownCards();
  bool UpdatingInPlace() const;
  void Show(std::size_t slot, std::size_t match);
  void SwitchAllSlots(bool on);
  void HandleKeys();
  bool InFront() const;

  // How many finished matches the last layout placed; -1 before the first.
  int laidOutCount = -1;
};

}  // namespace touchline
