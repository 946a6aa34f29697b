#include "module/match/ui/WheelVotingScreen.h"

#include <charconv>
#include <cmath>

#include "module/common/ModuleKeys.h"
#include "module/common/Settings.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/ui/Carousel.h"
#include "module/match/ui/LoadPlayerCarouselCardDataTrigger.h"
#include "module/match/ui/PlayerCarouselCardView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/match/ui/VotePost.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/KeyboardFocus.h"

namespace touchline {

namespace {

// Sixteen characters hold any 32-bit int, at most 11 with its sign, so the conversion cannot run
// out of room.
void AssignNumber(std::string& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.assign(digits, end);
}

}  // namespace

// In C++ the remainder of a negative value is negative or zero: -1 % 12 is -1, and adding 12 gives
// 11. size must be above zero.
int WheelVotingScreen::Wrap(int value, int size) {
  const int r = value % size;
  return r < 0 ? r + size : r;
}

void WheelVotingScreen::Start() {
  ShowScreen.Subscribe(*this, [this] { OnShowScreen(); });
  CarouselCards.clear();
  if (wheel != nullptr) {
    for (platform::Object* child : wheel->GetObject().Children()) {
      if (auto* card = child->GetComponent<PlayerCarouselCardView>()) CarouselCards.push_back(card);
    }
  }
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime())) {
    card->Voted.Subscribe(*this, [this](const std::string& response) { OnVoted(response); });
  } else {
    GetLog().Warning("[" + std::string(TypeName()) +
                     "] no PlayerHighlightCard; no vote can be confirmed");
  }
  if (loadPlayerCarouselCardDataTrigger != nullptr) {
    loadPlayerCarouselCardDataTrigger->LoadDataTrigger.Subscribe(
        *this, [this](PlayerCarouselCardView& card) { OnLoadPlayerCarouselCardDataTrigger(card); });
  }
  TargetDataModelReceived.Subscribe(
      *this, [this](const TargetsDataModel& model) { OnTargetDataModelReceived(model); });

  // The cards never download; this brings the picture for players without one into the lookup.
  const std::string& placeholder = GetRuntime().GetContext().Get<Settings>().headshotPlaceholderUrl;
  DataDispatcher* dispatcher = DataDispatcher::Instance(GetRuntime());
  if (dispatcher != nullptr && !placeholder.empty()) {
    StartTask(dispatcher->GetTexture2DFromURL(placeholder));
  }
}

platform::PreferenceStore* WheelVotingScreen::Preferences() const {
  return GetRuntime().GetContext().Get<platform::Stores>().preferences.get();
}

void WheelVotingScreen::RestartWheel() {
  if (Carousel* carousel = Carousel::Instance(GetRuntime())) {
    carousel->Reset();
    carousel->AutoRotate();
  }
}

void WheelVotingScreen::OnTargetDataModelReceived(const TargetsDataModel& model) {
  if (!AcceptsFeed()) {
    OnFeedNotTaken(model);
    return;
  }
  // The screen's own refreshes pass the copy it keeps; a new feed replaces that copy.
  if (&model != &targetDataModel) targetDataModel = model;
  hasModel = true;
  Refresh();
}

// The pointer leads into the kept feed and is good only until that feed is replaced, so fetch it
// again after a wait. Null means no feed, no index yet, or an index past the end.
const targets* WheelVotingScreen::CurrentTarget() const {
  if (!hasModel || currentTargetIndex < 0) return nullptr;
  const auto index = static_cast<std::size_t>(currentTargetIndex);
  return index < targetDataModel.targets.size() ? &targetDataModel.targets[index] : nullptr;
}

void WheelVotingScreen::Refresh() {
  const std::vector<targets>& feed = targetDataModel.targets;
  bool found = false;
  for (std::size_t i = 0; i < feed.size(); ++i) {
    if (IsCurrentTarget(feed[i])) {
      currentTargetIndex = static_cast<int>(i);
      targetName = feed[i].targetName;
      found = true;
      break;
    }
  }
  if (!found && currentTargetIndex == -1) {
    GetLog().Error(MissingTargetError);
    currentTargetIndex = 0;
  }
  const targets* target = CurrentTarget();
  if (target == nullptr) {
    // An empty feed, or one shorter than the index kept from an earlier feed: nothing to show,
    // so the screen keeps what it shows.
    return;
  }

  ShowVoteState(*target);
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime())) {
    card->SetAlreadyVoted(alreadyVoted);
    card->VoteButtonSetActive(!alreadyVoted);
  }
  if (previousTargetIndex != currentTargetIndex) loadingCardDataFirstTime = true;
  RequestVoteCount();

  playerCount = 0;
  badFields = 0;
  for (const responses& response : target->responses) {
    if (!Offers(response)) {
      ++badFields;
      continue;
    }
    const metaData& player = response.metaData;
    PlayerCarouselCardModel& model = NextModel();
    model.CardIndex = 0;
    model.Name.assign(player.playerName);
    model.Number.assign(player.playerNumber);
    model.Position.assign(player.playerPosition);
    model.HeadShotURL.assign(player.playerImage);
    model.ResponseID.assign(response.response);
    AssignNumber(model.VoteScore, Share(response.votes));
    model.alreadyVoted = alreadyVoted;
    model.IsUserVote = false;
  }
  OnPlayersListed(playerCount);
  if (FillsByPosition() && playerCount > 0) {
    // The window starts where the fill puts the list's two ends, whether or not a show step
    // ran before this fill.
    currentIndex = 5;
    backCurrentIndex = playerCount - 6;
  }
  FillCards();
  loadingCardDataFirstTime = false;
  previousTargetIndex = currentTargetIndex;
}

// The list grows only when the count reaches its size. Growing may move the entries, so finish
// with one reference before calling again.
PlayerCarouselCardModel& WheelVotingScreen::NextModel() {
  if (static_cast<std::size_t>(playerCount) == playerCards.size()) playerCards.emplace_back();
  return playerCards[static_cast<std::size_t>(playerCount++)];
}

// Rounded down: 2 of 3 votes make 66.67 and show as 66, so shares can add up to less than 100.
// Until a count has run, or with no votes at all, the share is 0, which also avoids dividing by
// zero.
int WheelVotingScreen::Share(int votes) const {
  if (!totalVotesReady || totalVotes == 0) return 0;
  const float share = static_cast<float>(votes) / static_cast<float>(totalVotes) * 100.0f;
  return static_cast<int>(std::floor(share));
}

// A first fill deals players by position. Later fills find the player a card already shows by
// name, so new shares arrive without moving anyone; cards that have no model yet are skipped.
void WheelVotingScreen::FillCards() {
  const int n = playerCount;
  std::span<PlayerCarouselCardModel> players = PlayerCardData();
  if (loadingCardDataFirstTime) {
    if (n == 0 || CarouselCards.empty()) return;
    for (int j = 0; j < static_cast<int>(CarouselCards.size()); ++j) {
      CarouselCards[static_cast<std::size_t>(j)]->SetDataModel.Raise(
          players[static_cast<std::size_t>(FirstFillIndex(j, n))]);
    }
    return;
  }
  for (PlayerCarouselCardView* card : CarouselCards) {
    if (!card->CurrentDataModel) continue;
    for (PlayerCarouselCardModel& model : players) {
      // The card's model changes with each raise; the name it shows stays the same.
      if (model.Name == card->CurrentDataModel->Name) card->SetDataModel.Raise(model);
    }
  }
}

int WheelVotingScreen::FirstFillIndex(int j, int n) {
  // Positions 0 to 5 show the first six players, 6 to 11 the last six.
  if (j == 11 && n == 11) return 4;
  return j < 6 ? Wrap(j, n) : Wrap(j + n - CardCount, n);
}

int WheelVotingScreen::NextCardIndex(bool clockwise, int size) {
  if (clockwise) {
    currentIndex = Wrap(currentIndex - 1, size);
    backCurrentIndex = Wrap(backCurrentIndex - 1, size);
    return backCurrentIndex;
  }
  currentIndex = Wrap(currentIndex + 1, size);
  backCurrentIndex = Wrap(backCurrentIndex + 1, size);
  return currentIndex;
}

void WheelVotingScreen::OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card) {
  const targets* target = CurrentTarget();
  if (target == nullptr) return;
  // This is the number of players the last refresh listed: 15 responses with 3 refused give 12.
  // The range test keeps the index inside playerCards, as long as NextCardIndex returns one from 0
  // to size - 1.
  const int size = static_cast<int>(target->responses.size()) - badFields;
  if (size <= 0 || size > playerCount) return;
  const Carousel* carousel = Carousel::Instance(GetRuntime());
  const int index = NextCardIndex(carousel != nullptr && carousel->SpinningClockwise, size);
  PlayerCarouselCardModel& model = playerCards[static_cast<std::size_t>(index)];
  model.CardIndex = index;
  card.SetDataModel.Raise(model);
}

void WheelVotingScreen::RequestVoteCount() {
  // One count at a time: every refresh asks for one, and a refresh that finds one pending
  // leaves it to run, so the screen counts once a frame however many feeds arrive.
  voteCountWanted = true;
  if (voteCount == 0 || !GetRuntime().GetTasks().IsRunning(voteCount)) {
    voteCount = StartTask(CacluateTotalVotes());
  }
}

platform::Task WheelVotingScreen::CacluateTotalVotes() {
  while (voteCountWanted) {
    co_await platform::NextFrame();
    // Cleared before counting, because OnVotesCounted may refresh and ask again. That request
    // keeps this loop running for another frame; clearing the flag afterwards would lose it.
    voteCountWanted = false;
    if (const targets* target = CurrentTarget()) {
      int sum = 0;
      // Votes of refused responses are counted too, so a share is of all the target's votes.
      for (const responses& response : target->responses) sum += response.votes;
      if (sum != totalVotes) totalVotes = sum;
      totalVotesReady = true;
      OnVotesCounted();
    }
  }
}

// Gives false only when there is no dispatcher. Empty names pass through for the caller to handle,
// and valid needs a stored 1, so an unset choice means false.
bool WheelVotingScreen::ReadVoter(VotePost& vote) {
  platform::Runtime& runtime = GetRuntime();
  const DataDispatcher* dispatcher = DataDispatcher::Instance(runtime);
  if (dispatcher == nullptr) {
    GetLog().Error("[" + std::string(TypeName()) +
                   "] no DataDispatcher: the vote has no user and is not sent");
    return false;
  }
  const platform::PreferenceStore* preferences = Preferences();
  vote.userId = dispatcher->VornID;
  vote.email = dispatcher->Email;
  vote.userName = dispatcher->Username;
  vote.valid = preferences != nullptr && preferences->GetInt(ModuleKeys::ShareData, 0) == 1;
  return true;
}

std::function<void(bool)> WheelVotingScreen::CompletionOfPost(std::string markKey) {
  auto self = platform::MakeWeak(*this);
  return [self, markKey = std::move(markKey)](bool accepted) {
    WheelVotingScreen* screen = self.Get();
    if (screen == nullptr || screen->IsDestroyed()) return;
    screen->OnVotingRequestComplete(markKey, accepted);
    screen->VotingRequestComplete.Raise(accepted);
  };
}

void WheelVotingScreen::OnVotingRequestComplete(const std::string& markKey, bool success) {
  GetLog().Info(success ? "Vote request complete: accepted" : "Vote request complete: failed");
  if (!success) {
    OnVoteFailed();
    return;
  }
  // A post takes up to 12 s; the screen may show another target by the time it ends.
  if (platform::PreferenceStore* preferences = Preferences()) preferences->SetInt(markKey, 0);
  OnVoteAccepted();
  GetLog().Info(RequestCompleteMessage);
}

void WheelVotingScreen::FadeSnackBar(float alpha) {
  if (platform::CanvasGroup* group = snackbarCG.Get()) {
    snackBarFade.FadeTo(*group, alpha, SnackBarFadeSeconds);
  }
}

void WheelVotingScreen::Update() {
  HandleKeys();
}

bool WheelVotingScreen::InFront() const {
  // In front when a tap at the highlight card would reach this screen, as it would on a phone.
  const PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime());
  if (card == nullptr) return false;
  const platform::Vector3 at = card->GetTransform().Position();
  return InFrontAt({at.x, at.y});
}

void WheelVotingScreen::HandleKeys() {
  const platform::Input& input = GetRuntime().GetInput();
  using platform::KeyCode;
  const bool left = input.GetKeyDown(KeyCode::Left);
  const bool right = input.GetKeyDown(KeyCode::Right);
  // With the focus ring showing, Return belongs to the focused button.
  const platform::KeyboardFocus* focus = GetRuntime().FindSystem<platform::KeyboardFocus>();
  const bool enter =
      input.GetKeyDown(KeyCode::Return) && (focus == nullptr || !focus->RingVisible());
  if (!left && !right && !enter) return;
  PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime());
  if (card == nullptr) return;
  // The window sits above the screen, so it is the one in front while it is open. The back key
  // that closes it is the scene controller's, which knows what else may be open over it.
  if (card->ConfirmationWindowOpen()) {
    if (enter) card->OnClickConfirmVote();
    return;
  }
  // A wheel put away (a screen without a target) takes no keys either.
  if (!InFront() || !platform::CanvasGroup::InteractableAt(card->GetObject())) return;
  if (left || right) {
    if (Carousel* carousel = Carousel::Instance(GetRuntime())) carousel->TurnOneSlot(left);
  } else if (enter && card->VoteButtonTakesTaps()) {
    card->OnClickVote();
  }
}

void WheelVotingScreen::WriteState(platform::StateWriter& writer) const {
  writer.Field("targetName", targetName);
  writer.Field("gameID", gameID);
  writer.Field("currentTargetIndex", currentTargetIndex);
  writer.Field("alreadyVoted", alreadyVoted);
  writer.Field("players", playerCount);
  writer.Field("currentIndex", currentIndex);
  writer.Field("backCurrentIndex", backCurrentIndex);
  writer.Field("totalVotes", totalVotes);
}

}  // namespace touchline
