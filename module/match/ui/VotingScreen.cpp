#include "module/match/ui/VotingScreen.h"

#include <charconv>
#include <cmath>

#include "module/common/Settings.h"
#include "module/common/UnixSeconds.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/ui/AllResultScreen.h"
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
#include "platform/ui/Text.h"

namespace touchline {

namespace {

// The remainder in 0 to size - 1, also for negative values.
int Wrap(int value, int size) {
  const int r = value % size;
  return r < 0 ? r + size : r;
}

void AssignNumber(std::string& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.assign(digits, end);
}

}  // namespace

void VotingScreen::Start() {
  ShowScreen.Subscribe(*this, [this] { OnShowScreen(); });
  VotingRequestComplete.Subscribe(*this,
                                  [this](bool success) { OnVotingRequestComplete(success); });
  CarouselCards.clear();
  if (wheel != nullptr) {
    for (platform::Object* child : wheel->GetObject().Children()) {
      if (auto* card = child->GetComponent<PlayerCarouselCardView>()) CarouselCards.push_back(card);
    }
  }
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime())) {
    card->Voted.Subscribe(*this, [this](const std::string& response) { OnVoted(response); });
  } else {
    GetLog().Warning("[VotingScreen] no PlayerHighlightCard; no vote can be confirmed");
  }
  if (loadPlayerCarouselCardDataTrigger != nullptr) {
    loadPlayerCarouselCardDataTrigger->LoadDataTrigger.Subscribe(
        *this, [this](PlayerCarouselCardView& card) { OnLoadPlayerCarouselCardDataTrigger(card); });
  }
  TargetDataModelReceived.Subscribe(
      *this, [this](const TargetsDataModel& model) { OnTargetDataModelReceived(model); });
  UserHistoryModelReceived.Subscribe(*this, [this](const UserHistory::UserHistoryModel& model) {
    OnUserHistoryModelReceived(model);
  });

  // The cards never download; this brings the picture for players without one into the lookup.
  const std::string& placeholder = GetRuntime().GetContext().Get<Settings>().headshotPlaceholderUrl;
  DataDispatcher* dispatcher = DataDispatcher::Instance(GetRuntime());
  if (dispatcher != nullptr && !placeholder.empty()) {
    StartTask(dispatcher->GetTexture2DFromURL(placeholder));
  }
}

void VotingScreen::SetTargetName(std::string target) {
  gameID = target;
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime())) {
    card->CurrentTargetName = target;
  }
  targetName = std::move(target);
}

void VotingScreen::OnShowScreen() {
  loadingCardDataFirstTime = true;
  currentIndex = 5;
  backCurrentIndex = totalNumberOfPlayers > 5 ? totalNumberOfPlayers - 6 : 0;
  if (Carousel* carousel = Carousel::Instance(GetRuntime())) {
    carousel->Reset();
    carousel->AutoRotate();
  }
}

void VotingScreen::OnTargetDataModelReceived(const TargetsDataModel& model) {
  if (targetName.empty()) return;
  // The screen's own refreshes pass the copy it keeps; a new feed replaces that copy.
  if (&model != &targetDataModel) targetDataModel = model;
  hasModel = true;
  Refresh();
}

const targets* VotingScreen::CurrentTarget() const {
  if (!hasModel || currentTargetIndex < 0) return nullptr;
  const auto index = static_cast<std::size_t>(currentTargetIndex);
  return index < targetDataModel.targets.size() ? &targetDataModel.targets[index] : nullptr;
}

void VotingScreen::Refresh() {
  const std::vector<targets>& feed = targetDataModel.targets;
  bool found = false;
  for (std::size_t i = 0; i < feed.size(); ++i) {
    if (feed[i].targetName == targetName) {
      currentTargetIndex = static_cast<int>(i);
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

  platform::Runtime& runtime = GetRuntime();
  const auto& preferences = runtime.GetContext().Get<platform::Stores>().preferences;
  const auto now = static_cast<double>(WholeUnixSeconds(runtime.GetWallClock()));
  const double end = target->endTime / 1000;
  std::string_view status = InProgressStatus;
  alreadyVoted = false;
  if (preferences && preferences->GetInt(gameID, -1) == 0) {
    alreadyVoted = true;
    status = ThankYouStatus;
  }
  if (now < end) {
    ShowSnackBarMessage(status);
  } else if (now > end) {
    alreadyVoted = true;
    ShowSnackBarMessage(OverStatus);
  }
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(runtime)) {
    card->SetAlreadyVoted(alreadyVoted);
    card->VoteButtonSetActive(!alreadyVoted);
  }
  if (previousTargetIndex != currentTargetIndex) loadingCardDataFirstTime = true;
  RequestVoteCount();

  playerCount = 0;
  badFields = 0;
  if (platform::Text* question = weekNumber.Get()) {
    const Config* config = Config::Instance(runtime);
    const std::string* configured = config != nullptr && config->ConfigModel
                                        ? &config->ConfigModel->tarnsPredictor.predictionQuestion
                                        : nullptr;
    question->AssignText(configured != nullptr && !configured->empty()
                             ? std::string_view(*configured)
                             : DefaultQuestion);
  }
  for (const responses& response : target->responses) {
    const metaData& player = response.metaData;
    if (player.playerName.empty() || !player.playerEnabled) {
      ++badFields;
      continue;
    }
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
  totalNumberOfPlayers = static_cast<int>(target->responses.size()) - badFields;
  FillCards();
  loadingCardDataFirstTime = false;
  previousTargetIndex = currentTargetIndex;
}

PlayerCarouselCardModel& VotingScreen::NextModel() {
  if (static_cast<std::size_t>(playerCount) == playerCards.size()) playerCards.emplace_back();
  return playerCards[static_cast<std::size_t>(playerCount++)];
}

int VotingScreen::Share(int votes) const {
  if (!totalVotesReady || totalVotes == 0) return 0;
  const float share = static_cast<float>(votes) / static_cast<float>(totalVotes) * 100.0f;
  return static_cast<int>(std::floor(share));
}

void VotingScreen::FillCards() {
  const int n = playerCount;
  std::span<PlayerCarouselCardModel> players = PlayerCardData();
  if (loadingCardDataFirstTime) {
    if (n == 0) return;
    for (int j = 0; j < static_cast<int>(CarouselCards.size()); ++j) {
      int k;
      if (j == 11 && n == 11) {
        k = 4;
      } else if (j < 6) {
        k = Wrap(j, n);
      } else {
        k = Wrap(j + n - CardCount, n);
      }
      CarouselCards[static_cast<std::size_t>(j)]->SetDataModel.Raise(
          players[static_cast<std::size_t>(k)]);
      backCurrentIndex = n - 6;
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

void VotingScreen::OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card) {
  const targets* target = CurrentTarget();
  if (target == nullptr) return;
  const int size = static_cast<int>(target->responses.size()) - badFields;
  if (size <= 0 || size > playerCount) return;
  const Carousel* carousel = Carousel::Instance(GetRuntime());
  PlayerCarouselCardModel* model = nullptr;
  if (carousel != nullptr && carousel->SpinningClockwise) {
    currentIndex = Wrap(currentIndex - 1, size);
    backCurrentIndex = Wrap(backCurrentIndex - 1, size);
    model = &playerCards[static_cast<std::size_t>(backCurrentIndex)];
    model->CardIndex = backCurrentIndex;
  } else {
    currentIndex = Wrap(currentIndex + 1, size);
    backCurrentIndex = Wrap(backCurrentIndex + 1, size);
    model = &playerCards[static_cast<std::size_t>(currentIndex)];
    model->CardIndex = currentIndex;
  }
  card.SetDataModel.Raise(*model);
}

void VotingScreen::RequestVoteCount() {
  // One count at a time: every refresh asks for one, and a refresh that finds one pending
  // leaves it to run, so the screen refreshes once a frame however many feeds arrive.
  voteCountWanted = true;
  if (voteCount == 0 || !GetRuntime().GetTasks().IsRunning(voteCount)) {
    voteCount = StartTask(CacluateTotalVotes());
  }
}

platform::Task VotingScreen::CacluateTotalVotes() {
  while (voteCountWanted) {
    co_await platform::NextFrame();
    voteCountWanted = false;
    if (const targets* target = CurrentTarget()) {
      int sum = 0;
      for (const responses& response : target->responses) sum += response.votes;
      if (sum != totalVotes) totalVotes = sum;
      totalVotesReady = true;
      Refresh();
    }
  }
}

void VotingScreen::OnUserHistoryModelReceived(const UserHistory::UserHistoryModel& model) {
  for (const UserHistory::Scores& entry : model.scores) {
    if (entry.targetName != targetName) continue;
    for (PlayerCarouselCardModel& player : PlayerCardData()) {
      if (player.ResponseID == entry.input) {
        player.IsUserVote = true;
        break;
      }
    }
    return;
  }
}

void VotingScreen::OnVoted(const std::string& responseID) {
  auto self = platform::MakeWeak(*this);
  PostDataToServer(responseID, targetName, [self](bool accepted) {
    VotingScreen* screen = self.Get();
    if (screen != nullptr && !screen->IsDestroyed()) screen->VotingRequestComplete.Raise(accepted);
  });
  ShowSnackBarMessage(VotedMessage);
}

void VotingScreen::PostDataToServer(const std::string& votedResponse, const std::string& target,
                                    std::function<void(bool)> onFinished) {
  platform::Runtime& runtime = GetRuntime();
  const DataDispatcher* dispatcher = DataDispatcher::Instance(runtime);
  if (dispatcher == nullptr) {
    GetLog().Error("[VotingScreen] no DataDispatcher: the vote has no user and is not sent");
    return;
  }
  const auto& preferences = runtime.GetContext().Get<platform::Stores>().preferences;
  VotePost vote;
  vote.userId = dispatcher->VornID;
  vote.email = dispatcher->Email;
  vote.userName = dispatcher->Username;
  vote.valid = preferences && preferences->GetInt("share_data", 0) == 1;
  alreadyVoted = true;
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(runtime)) {
    card->SetAlreadyVoted(true);
  }
  if (vote.userName.empty() || vote.email.empty()) {
    vote.userName = vote.userId;
    vote.email = vote.userId;
  }
  vote.responseId = votedResponse;
  vote.targetName = target;
  if (preferences) {
    preferences->SetString(std::string(PlayerHighlightCard::LocalVotePrefix) + target,
                           votedResponse);
  }
  const Settings& settings = runtime.GetContext().Get<Settings>();
  vote.Send(runtime, settings.gameServerUrl, settings.gameServerSecret, std::move(onFinished));
}

void VotingScreen::OnVotingRequestComplete(bool success) {
  GetLog().Info(success ? "Vote request complete: accepted" : "Vote request complete: failed");
  if (!success) return;
  if (const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences) {
    preferences->SetInt(gameID, 0);
  }
  if (AllResultScreen* results = allResultScreen.Get()) results->OnVotingRequestComplte(true);
  GetLog().Info(RequestCompleteMessage);
}

void VotingScreen::ShowSnackBarMessage(std::string_view message) {
  if (platform::Text* text = snackBarText.Get()) text->AssignText(message);
  if (platform::CanvasGroup* group = snackbarCG.Get()) {
    snackBarFade.FadeTo(*group, 1, SnackBarFadeSeconds);
  }
}

void VotingScreen::Update() {
  HandleKeys();
}

bool VotingScreen::InFront() const {
  // In front when a tap at the highlight card would reach this screen, as it would on a phone.
  const PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime());
  if (card == nullptr) return false;
  const platform::Vector3 at = card->GetTransform().Position();
  return InFrontAt({at.x, at.y});
}

void VotingScreen::HandleKeys() {
  const platform::Input& input = GetRuntime().GetInput();
  using platform::KeyCode;
  const bool left = input.GetKeyDown(KeyCode::Left);
  const bool right = input.GetKeyDown(KeyCode::Right);
  // With the focus ring showing, Return belongs to the focused button.
  const platform::KeyboardFocus* focus = GetRuntime().FindSystem<platform::KeyboardFocus>();
  const bool enter =
      input.GetKeyDown(KeyCode::Return) && (focus == nullptr || !focus->RingVisible());
  const bool escape = input.GetKeyUp(KeyCode::Escape);
  if (!left && !right && !enter && !escape) return;
  PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime());
  if (card == nullptr) return;
  if (card->ConfirmationWindowOpen()) {
    // The window sits above the screen, so it is the one in front while it is open.
    if (enter) {
      card->OnClickConfirmVote();
    } else if (escape) {
      card->OnClickConfirmationWindowCancel();
    }
    return;
  }
  if (!InFront()) return;
  if (left || right) {
    if (Carousel* carousel = Carousel::Instance(GetRuntime())) carousel->TurnOneSlot(left);
  } else if (enter && card->VoteButtonTakesTaps()) {
    card->OnClickVote();
  }
}

void VotingScreen::WriteState(platform::StateWriter& writer) const {
  writer.Field("targetName", targetName);
  writer.Field("currentTargetIndex", currentTargetIndex);
  writer.Field("alreadyVoted", alreadyVoted);
  writer.Field("players", totalNumberOfPlayers);
  writer.Field("currentIndex", currentIndex);
  writer.Field("backCurrentIndex", backCurrentIndex);
  writer.Field("totalVotes", totalVotes);
  const platform::Text* text = snackBarText.Get();
  writer.Field("snackBar", text != nullptr ? std::string_view(text->Value()) : "");
}

}  // namespace touchline
