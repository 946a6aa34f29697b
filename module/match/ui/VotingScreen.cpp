/*
 * Supplies the match game's answers to the wheel's refresh cycle: which target is current, what
 * the status line says, which players are listed and which one a card gets. A target name must be
 * set first, since feeds are refused while it is empty. Each finished vote count triggers a
 * refresh, which asks for the next count, so the status follows the clock. A confirmed vote is
 * posted with the base class's completion callback.
 */
#include "module/match/ui/VotingScreen.h"

#include "module/common/Settings.h"
#include "module/common/UnixSeconds.h"
#include "module/match/data/Config.h"
#include "module/match/ui/AllResultScreen.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/match/ui/VotePost.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/Text.h"

namespace touchline {

void VotingScreen::Start() {
  WheelVotingScreen::Start();
  UserHistoryModelReceived.Subscribe(*this, [this](const UserHistory::UserHistoryModel& model) {
    OnUserHistoryModelReceived(model);
  });
}

// gameID is also the preference key of an accepted vote, so it must change together with
// targetName. The move comes last because the lines above still read target.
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
  RestartWheel();
}

bool VotingScreen::IsCurrentTarget(const targets& target) const {
  return target.targetName == targetName;
}

void VotingScreen::ShowVoteState(const targets& target) {
  platform::Runtime& runtime = GetRuntime();
  const platform::PreferenceStore* preferences = Preferences();
  const auto now = static_cast<double>(WholeUnixSeconds(runtime.GetWallClock()));
  const double end = target.endTime / 1000;
  std::string_view status = InProgressStatus;
  alreadyVoted = false;
  // OnVotingRequestComplete stores 0 under gameID once a vote is accepted; -1 stands for no
  // record.
  if (preferences != nullptr && preferences->GetInt(gameID, -1) == 0) {
    alreadyVoted = true;
    status = ThankYouStatus;
  }
  if (now < end) {
    ShowSnackBarMessage(status);
  } else if (now > end) {
    // Set even without a record, so that Refresh turns the vote button off once voting is over.
    alreadyVoted = true;
    ShowSnackBarMessage(OverStatus);
  }
  if (platform::Text* question = weekNumber.Get()) {
    const Config* config = Config::Instance(runtime);
    const std::string* configured = config != nullptr && config->ConfigModel
                                        ? &config->ConfigModel->tarnsPredictor.predictionQuestion
                                        : nullptr;
    question->AssignText(configured != nullptr && !configured->empty()
                             ? std::string_view(*configured)
                             : DefaultQuestion);
  }
}

bool VotingScreen::Offers(const responses& response) const {
  return !response.metaData.playerName.empty() && response.metaData.playerEnabled;
}

int VotingScreen::FirstFillIndex(int j, int n) const {
  // Positions 0 to 5 show the first six players, 6 to 11 the last six.
  if (j == 11 && n == 11) return 4;
  // With 12 cards and 20 players, position 6 gives 6 + 20 - 12 = 14 and position 11 gives 19. With
  // 4 players, position 6 gives -2, which Wrap turns into 2, so players repeat.
  return j < 6 ? Wrap(j, n) : Wrap(j + n - CardCount, n);
}

// Fewer than six players can make the start negative, for example 4 - 6 = -2; NextCardIndex wraps
// it back into the list.
void VotingScreen::OnPlayersListed(int n) {
  totalNumberOfPlayers = n;
  // Filled by position, the window runs from the sixth player from the end to the sixth.
  if (FillsByPosition() && n > 0) backCurrentIndex = n - 6;
}

// Both ends of the window move together, and the player at the end moving outward is returned.
// With 20 players and a window from 14 round to 5, clockwise gives 13 and 4 and returns 13; the
// other way gives 15 and 6 and returns 6.
int VotingScreen::NextCardIndex(bool clockwise, int size) {
  if (clockwise) {
    currentIndex = Wrap(currentIndex - 1, size);
    backCurrentIndex = Wrap(backCurrentIndex - 1, size);
    return backCurrentIndex;
  }
  currentIndex = Wrap(currentIndex + 1, size);
  backCurrentIndex = Wrap(backCurrentIndex + 1, size);
  return currentIndex;
}

void VotingScreen::OnVotesCounted() {
  Refresh();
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
    // The first entry for the target settles it, even if no listed player matches its input.
    return;
  }
}

void VotingScreen::OnVoted(const std::string& responseID) {
  PostDataToServer(responseID, targetName, CompletionOfPost());
  ShowSnackBarMessage(VotedMessage);
}

void VotingScreen::PostDataToServer(const std::string& votedResponse, const std::string& target,
                                    std::function<void(bool)> onFinished) {
  VotePost vote;
  // Without a voter nothing is changed or sent, and onFinished is not called.
  if (!ReadVoter(vote)) return;
  alreadyVoted = true;
  platform::Runtime& runtime = GetRuntime();
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(runtime)) {
    card->SetAlreadyVoted(true);
  }
  // If either is missing, both become the user id. This has to happen before Send, which signs
  // these fields.
  if (vote.userName.empty() || vote.email.empty()) {
    vote.userName = vote.userId;
    vote.email = vote.userId;
  }
  vote.responseId = votedResponse;
  vote.targetName = target;
  if (platform::PreferenceStore* preferences = Preferences()) {
    preferences->SetString(std::string(PlayerHighlightCard::LocalVotePrefix) + target,
                           votedResponse);
  }
  const Settings& settings = runtime.GetContext().Get<Settings>();
  vote.Send(runtime, settings.gameServerUrl, settings.gameServerSecret, std::move(onFinished));
}

void VotingScreen::OnVoteAccepted() {
  if (AllResultScreen* results = allResultScreen.Get()) results->OnVotingRequestComplte(true);
}

void VotingScreen::ShowSnackBarMessage(std::string_view message) {
  if (platform::Text* text = snackBarText.Get()) text->AssignText(message);
  FadeSnackBar(1);
}

void VotingScreen::WriteState(platform::StateWriter& writer) const {
  WheelVotingScreen::WriteState(writer);
  writer.Field("backCurrentIndex", backCurrentIndex);
  const platform::Text* text = snackBarText.Get();
  writer.Field("snackBar", text != nullptr ? std::string_view(text->Value()) : "");
}

}  // namespace touchline
