/*
 * Turns a feed of targets into cards for finished matches and lays them on the slots of the
 * results wheel. A feed arrives through TargetDataModelReceived, MakeCard builds the models, and
 * LayOutCards places them according to how many there are. As the wheel turns, the load zone puts
 * new matches into passing cards, with currentIndex and backCurrentIndex marking the ends of the
 * window. Answers from the history send the same feed through again. The CanvasController takes
 * part midway: it hears of matches in progress, and it says whether an update must leave the wheel
 * where it is.
 */
#include "module/match/ui/AllResultScreen.h"

#include <cmath>
#include <utility>

#include "module/common/Settings.h"
#include "module/common/UnixSeconds.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/TargetStatus.h"
#include "module/match/data/TeamLogoUrl.h"
#include "module/match/ui/AllResultCarousel.h"
#include "module/match/ui/CanvasController.h"
#include "module/match/ui/MatchCardDataTrigger.h"
#include "module/match/ui/MatchCardView.h"
#include "module/match/ui/MultipleWinnerView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"

namespace touchline {

namespace {

// The remainder in 0 to size - 1, also for negative values.
int Wrap(int value, int size) {
  // The remainder takes the sign of the dividend: -1 % 7 is -1, which becomes 6 below, while 7 % 7
  // gives 0. The size must not be 0.
  const int r = value % size;
  return r < 0 ? r + size : r;
}

}  // namespace

// Collects the cards in child order, so that a card's position in CarouselCards is its slot number
// for LayOutCards.
void AllResultScreen::Start() {
  CarouselCards.clear();
  if (platform::Object* slots = wheel.Get()) {
    for (platform::Object* child : slots->Children()) {
      auto* card = child->GetComponent<MatchCardView>();
      // A child without a card takes no slot number; the next card moves up in its place.
      if (card == nullptr) continue;
      CarouselCards.push_back(card);
      card->CardClick.Subscribe(*this, [this](const std::string& target) { OnCardClick(target); });
      card->MultipleWinnersPopUp.Subscribe(
          *this, [this](const MultipleWinnersModel& model) { OnMultipleWinnersPopUp(model); });
    }
  }
  if (MatchCardDataTrigger* zone = loadMatchCardDataTrigger.Get()) {
    zone->LoadDataTrigger.Subscribe(*this,
                                    [this](MatchCardView& card) { OnMatchCardDataTrigger(card); });
  }
  TargetDataModelReceived.Subscribe(
      *this, [this](const TargetsDataModel& model) { OnTargetDataModelReceived(model); });
  if (DataDispatcher* dispatcher = DataDispatcher::Instance(GetRuntime())) {
    dispatcher->UserHistoryModelReceived.Subscribe(
        *this, [this](const ::touchline::UserHistory::UserHistoryModel& history) {
          OnUserHistoryReceived(history);
        });
  } else {
    GetLog().Warning("[AllResultScreen] no DataDispatcher; answers come from this device only");
  }
}

// Rebuilds the list from nothing, so a match that has left the feed leaves MatchCardData too.
// Targets that get no card still go through MakeCard, because that is where a match in progress is
// announced.
void AllResultScreen::OnTargetDataModelReceived(const TargetsDataModel& model) {
  platform::Runtime& runtime = GetRuntime();
  MatchCardData.clear();
  // The address test covers a caller that passes the stored model itself, which needs no copy. The
  // feed is kept so that a history arriving later can be matched against it.
  if (!targetDataModel || &*targetDataModel != &model) targetDataModel = model;
  totalMatchCardValidToShow = 0;
  const std::int64_t now = WholeUnixSeconds(runtime.GetWallClock());
  for (const targets& target : model.targets) {
    MatchCardModel card = MakeCard(target, now);
    // A match in progress has isVotingDone false and an upcoming one has isFutureGame true, so
    // both drop out here. The counter ends equal to the size of MatchCardData.
    if (card.isVotingDone && !card.isFutureGame) {
      MatchCardData.push_back(std::move(card));
      ++totalMatchCardValidToShow;
    }
  }
  // Asked after the loop, since a match in progress anywhere in the feed sets the flag in
  // MakeCard.
  if (!isAtleastOneGameLive) {
    if (CanvasController* controller = CanvasController::Instance(runtime)) {
      controller->PostGameMode();
    }
  }
  LayOutCards();
}

// Besides filling the card, this raises LiveGameFound and sets isAtleastOneGameLive for a match in
// progress. The time is passed in so that the whole feed is judged against one moment.
MatchCardModel AllResultScreen::MakeCard(const targets& target, std::int64_t now) {
  platform::Runtime& runtime = GetRuntime();
  const auto& preferences = runtime.GetContext().Get<platform::Stores>().preferences;
  MatchCardModel card;
  card.TargetName = target.targetName;
  card.GameNumber = target.targetName;
  card.awayTeam = target.metaData.awayTeam;
  card.homeTeam = target.metaData.homeTeam;
  card.GameId = target.metaData.gameId;
  card.Title = target.metaData.title;

  const TargetStatus status = StatusOf(target, now);
  if (status == TargetStatus::InProgress) {
    card.isLiveGame = true;
    card.isVotingDone = false;
    // The entry under the bare target name holds 0 once the user has voted. A missing entry reads
    // as -1 and so counts as not voted.
    card.IsLiveButVoted = preferences && preferences->GetInt(target.targetName, -1) == 0;
    // The controller's live handler runs here, before the next match is looked at.
    if (CanvasController* controller = CanvasController::Instance(runtime)) {
      if (controller->LiveGameFound.SubscriberCount() > 0) {
        controller->LiveGameFound.Raise(target.targetName);
      }
    }
    isAtleastOneGameLive = true;
  } else {
    card.isVotingDone = true;
  }
  card.isFutureGame = status == TargetStatus::Upcoming;
  if (!card.isFutureGame) card.Winners = WinningPlayer(target);

  // An answer from the history wins over the vote stored on this device. The stored vote is a
  // response value, not a name, so GetOfflineVote has to look up the player.
  if (auto answer = UserHistory.find(target.targetName); answer != UserHistory.end()) {
    card.YourAnswer = answer->second;
  } else if (preferences) {
    const std::string vote = preferences->GetString(
        std::string(PlayerHighlightCard::LocalVotePrefix) + target.targetName, "");
    if (!vote.empty()) card.YourAnswer = GetOfflineVote(vote, target);
  }

  const std::string& prefix = runtime.GetContext().Get<Settings>().logoPrefix;
  card.HomeTeamURL = TeamLogoUrl(prefix, card.homeTeam);
  card.AwayTeamURL = TeamLogoUrl(prefix, card.awayTeam);
  return card;
}

// Adds up the votes first, so that a winner's share also counts the votes for wrong answers. With
// 2 votes for the correct player and 1 for another, the share is 2 / 3 * 100 = 66.67, shown as
// "66".
std::vector<Winners> AllResultScreen::WinningPlayer(const targets& target) {
  int total = 0;
  for (const responses& response : target.responses) total += response.votes;
  std::vector<Winners> winners;
  for (const responses& response : target.responses) {
    const metaData& player = response.metaData;
    if (!player.correct || player.playerName.empty()) continue;
    // Without votes the division would be 0 / 0, which has no int value; the share is 0 instead.
    const float share =
        total == 0 ? 0.0f : static_cast<float>(response.votes) / static_cast<float>(total) * 100.0f;
    winners.push_back({player.playerName, player.playerNumber,
                       std::to_string(static_cast<int>(std::floor(share))), player.playerPosition,
                       player.playerImage});
  }
  return winners;
}

std::string AllResultScreen::GetOfflineVote(const std::string& userInput, const targets& target) {
  for (const responses& response : target.responses) {
    if (response.response == userInput) return response.metaData.playerName;
  }
  return "";
}

void AllResultScreen::SwitchAllSlots(bool on) {
  for (MatchCardView* card : CarouselCards) card->GetObject().SetActive(on);
}

// A slot or match outside its list is ignored, so a wheel with fewer cards than SlotCount fills
// the slots it has.
void AllResultScreen::Show(std::size_t slot, std::size_t match) {
  if (slot >= CarouselCards.size() || match >= MatchCardData.size()) return;
  MatchCardView& card = *CarouselCards[slot];
  card.GetObject().SetActive(true);
  card.SetDataModel.Raise(MatchCardData[match]);
}

bool AllResultScreen::UpdatingInPlace() const {
  const CanvasController* controller = CanvasController::Instance(GetRuntime());
  return controller != nullptr && controller->UpdatingInPlace();
}

// Chooses the layout by the number of matches: a fixed wheel for up to three, repeated matches for
// four to six, and a window onto the list above that. MatchCardData and the total must be up to
// date before the call.
void AllResultScreen::LayOutCards() {
  const int n = totalMatchCardValidToShow;
  const bool inPlace = UpdatingInPlace();
  // Stored before the early returns below, so that each path records its count. The initial -1
  // equals no count, which makes the first layout a full one.
  const int before = std::exchange(laidOutCount, n);
  // The same matches in the same slots: the fan's turn, a spin or a drag under way stay as they
  // are, and only what the cards say changes.
  if (inPlace && n == before) {
    RefreshShownCards();
    return;
  }
  AllResultCarousel* carousel = AllResultCarousel::Instance(GetRuntime());
  const auto fix = [carousel](bool fixed, std::optional<float> angle) {
    if (carousel == nullptr) return;
    carousel->IsFixedRotation = fixed;
    if (angle) carousel->RotateCarouselToAngle(*angle);
  };
  const auto slots = static_cast<std::size_t>(SlotCount);
  if (n <= 3) {
    fix(true, n == 2   ? std::optional<float>(TwoCardsRotation)
              : n == 3 ? std::optional<float>(FewCardsRotation)
                       : std::nullopt);
    // Slots filled by an earlier, longer list must not stay visible. With no matches the wheel
    // ends up empty.
    SwitchAllSlots(false);
    if (n >= 1) Show(0, 0);
    if (n >= 2) Show(1, 1);
    // The last slot is the neighbour of slot 0 on its other side, so slots 11, 0 and 1 show
    // matches 2, 0 and 1 side by side.
    if (n == 3) Show(slots - 1, 2);
    return;
  }
  const auto count = static_cast<std::size_t>(n);
  if (n <= 6) {
    // A wheel the fan turned among four to six cards is left where it is.
    const bool turnable = inPlace && before >= 4 && before <= 6;
    fix(false, turnable ? std::nullopt : std::optional<float>(FewCardsRotation));
    SwitchAllSlots(false);
    // The matches repeat round the ring: with five of them, slots 0 to 11 show 0 1 2 3 4 0 1 2 3 4
    // 0 1.
    for (std::size_t k = 0; k < slots; ++k) Show(k, k % count);
    return;
  }
  // A wheel left fixed and emptied by an earlier short list would hide these matches.
  fix(false, std::nullopt);
  SwitchAllSlots(true);
  if (loadingCardDataFirstTime) {
    // The first six slots show the start of the list and the last six its end, so the feed order
    // continues in both directions from slot 0. With 20 matches, slot 6 shows (6 + 20 - 12) % 20 =
    // 14 and slot 11 shows 19. Adding the count before subtracting keeps the unsigned sum from
    // passing below zero.
    for (std::size_t k = 0; k < slots; ++k) Show(k, k < 6 ? k : (k + count - slots) % count);
    // Slot 5 shows match 5 and slot 6 match n - 6: the two ends of the window.
    currentIndex = 5;
    backCurrentIndex = n - 6;
    loadingCardDataFirstTime = false;
    return;
  }
  // By now the load zone may have changed which matches the slots hold, so the window and its two
  // indexes stay and the cards get new data for the matches they show.
  RefreshShownCards();
}

// Finds the model by target name, not by position, because the load zone moves matches between
// slots. A card whose match is no longer in the list keeps what it shows.
void AllResultScreen::RefreshShownCards() {
  for (MatchCardView* card : CarouselCards) {
    if (!card->GetObject().ActiveSelf() || !card->CurrentDataModel) continue;
    // A copy, so that the comparison does not depend on the card's model while handlers of
    // SetDataModel run inside the loop.
    const std::string shown = card->CurrentDataModel->TargetName;
    for (const MatchCardModel& model : MatchCardData) {
      if (model.TargetName == shown) card->SetDataModel.Raise(model);
    }
  }
}

// Finds the target of each history entry and the response whose value equals the input, and notes
// that player's name; an entry without such a match is dropped. The feed then runs through again
// so that MakeCard picks the answers up.
void AllResultScreen::OnUserHistoryReceived(
    const ::touchline::UserHistory::UserHistoryModel& history) {
  // Without a feed there are no responses to take names from. The controller's
  // BringResultsUpToDate hands its stored history over again after it has given the results a
  // feed.
  if (!targetDataModel) return;
  for (const ::touchline::UserHistory::Scores& entry : history.scores) {
    for (const targets& target : targetDataModel->targets) {
      if (target.targetName != entry.targetName) continue;
      for (const responses& response : target.responses) {
        if (response.response == entry.input) {
          // The first answer noted for a target stays; try_emplace does not overwrite it.
          UserHistory.try_emplace(target.targetName, response.metaData.playerName);
        }
      }
    }
  }
  // A copy: the handler replaces targetDataModel while it reads the feed it is given.
  const TargetsDataModel feed = *targetDataModel;
  // The answers change what the cards say, not where the fan is: the feed placed them already.
  if (CanvasController* controller = CanvasController::Instance(GetRuntime())) {
    controller->UpdateInPlace([&] { OnTargetDataModelReceived(feed); });
  } else {
    OnTargetDataModelReceived(feed);
  }
}

// Moves both ends of the window by one match and loads the one coming in. With 20 matches and the
// indexes at 5 and 14, a counter-clockwise turn makes them 6 and 15 and the card shows match 6.
// Turning back makes them 5 and 14 again and the card shows match 14. Moving just one index would
// load the wrong match after a change of direction.
void AllResultScreen::OnMatchCardDataTrigger(MatchCardView& card) {
  const int n = totalMatchCardValidToShow;
  // Wrap divides by n, so 0 must not get past here, and the second test keeps the wrapped index
  // inside MatchCardData.
  if (n <= 0 || static_cast<std::size_t>(n) > MatchCardData.size()) return;
  const AllResultCarousel* carousel = AllResultCarousel::Instance(GetRuntime());
  int index = 0;
  if (carousel != nullptr && carousel->SpinningClockwise) {
    currentIndex = Wrap(currentIndex - 1, n);
    backCurrentIndex = Wrap(backCurrentIndex - 1, n);
    index = backCurrentIndex;
  } else {
    currentIndex = Wrap(currentIndex + 1, n);
    backCurrentIndex = Wrap(backCurrentIndex + 1, n);
    index = currentIndex;
  }
  MatchCardModel& model = MatchCardData[static_cast<std::size_t>(index)];
  // Written to the stored model, so it lasts until the next feed rebuilds the list.
  model.CardIndex = index;
  card.SetDataModel.Raise(model);
}

void AllResultScreen::OnCardClick(const std::string& targetName) {
  CardClick.Raise(targetName);
}

void AllResultScreen::OnMultipleWinnersPopUp(const MultipleWinnersModel& model) {
  if (MultipleWinnerView* popup = multipleWinnerView.Get()) popup->SetDataModel.Raise(model);
}

void AllResultScreen::Update() {
  HandleKeys();
}

bool AllResultScreen::InFront() const {
  // In front when a tap at the middle of the wheel's area would reach this screen.
  const AllResultCarousel* carousel = AllResultCarousel::Instance(GetRuntime());
  if (carousel == nullptr) return false;
  const platform::Vector3 at = carousel->GetTransform().Position();
  return InFrontAt({at.x, at.y});
}

void AllResultScreen::HandleKeys() {
  const platform::Input& input = GetRuntime().GetInput();
  const bool up = input.GetKeyDown(platform::KeyCode::Up);
  const bool down = input.GetKeyDown(platform::KeyCode::Down);
  // The keys are tested first, so InFront is worked out just for frames with a press. If both keys
  // go down together, Up wins, because its flag is the one passed on.
  if ((!up && !down) || !InFront()) return;
  // Up turns the wheel as an upward drag does.
  if (AllResultCarousel* carousel = AllResultCarousel::Instance(GetRuntime())) {
    carousel->TurnOneCard(up);
  }
}

void AllResultScreen::WriteState(platform::StateWriter& writer) const {
  writer.Field("isAtleastOneGameLive", isAtleastOneGameLive);
  writer.Field("finishedMatches", totalMatchCardValidToShow);
  writer.Field("currentIndex", currentIndex);
  writer.Field("backCurrentIndex", backCurrentIndex);
  writer.BeginArray("slots");
  for (const MatchCardView* card : CarouselCards) {
    writer.BeginElementObject();
    writer.Field("shown", card->GetObject().ActiveSelf());
    // The card writes its own fields into the object opened for its slot, next to "shown".
    card->WriteState(writer);
    writer.End();
  }
  writer.End();
}

}  // namespace touchline
