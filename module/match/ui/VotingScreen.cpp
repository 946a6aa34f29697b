/*
 * Ties the wheel of WheelVotingScreen to one match, chosen by targetName. SetTargetName shares the
 * name with the highlight card and picks between the wheel and the empty state; the overrides give
 * the base class the match test, the vote status and the player filter. A confirmed vote runs from
 * OnVoted to PostDataToServer, which marks the vote as cast, records the pick locally and hands
 * the post to VotePost. A target must be set first, or no vote goes out.
 */
#include "module/match/ui/VotingScreen.h"

#include <ctime>

#include "module/common/Settings.h"
#include "module/common/UnixSeconds.h"
#include "module/match/data/Config.h"
#include "module/match/data/TargetStatus.h"
#include "module/match/ui/AllResultScreen.h"
#include "module/match/ui/MatchCardView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/match/ui/VotePost.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace touchline {

namespace {

// Alpha alone would leave an invisible group that still catches taps, so interaction and raycasts
// change with it.
void SetShown(platform::CanvasGroup* group, bool shown) {
  if (group == nullptr) return;
  group->SetAlpha(shown ? 1.0f : 0.0f);
  group->SetInteractable(shown);
  group->SetBlocksRaycasts(shown);
}

// The upcoming match that starts first; null when the feed has none.
const targets* NextMatch(const TargetsDataModel& feed, std::int64_t now) {
  const targets* next = nullptr;
  for (const targets& target : feed.targets) {
    if (StatusOf(target, now) != TargetStatus::Upcoming) continue;
    // Strictly earlier, so of two matches with the same start the one listed first wins.
    if (next == nullptr || target.startTime < next->startTime) next = &target;
  }
  return next;
}

// "Kick-off Sat 21 Jun, 15:00" in the device's time zone; empty when the time cannot be told.
std::string KickOff(double startMilliseconds) {
  // Start times are in milliseconds: 1750518000000 becomes 1750518000, which in UTC gives
  // "Kick-off Sat 21 Jun, 15:00".
  const auto seconds = static_cast<std::time_t>(startMilliseconds / 1000);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return {};
  char text[64];
  // The length is 0 if the text does not fit the buffer, which yields an empty string that
  // OnFeedNotTaken treats as no time.
  const std::size_t length = std::strftime(text, sizeof text, "Kick-off %a %d %b, %H:%M", &local);
  return std::string(text, length);
}

}  // namespace

void VotingScreen::Start() {
  WheelVotingScreen::Start();
  UserHistoryModelReceived.Subscribe(*this, [this](const UserHistory::UserHistoryModel& model) {
    OnUserHistoryModelReceived(model);
  });
  // Settles the first picture: with no target named yet, the empty state stands in.
  ShowWheel(!targetName.empty());
}

void VotingScreen::SetTargetName(std::string target) {
  // Both copies are taken before the move below, which leaves `target` unspecified. ShowVoteState
  // later uses gameID as the preference key for this match.
  gameID = target;
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime())) {
    card->CurrentTargetName = target;
  }
  targetName = std::move(target);
  ShowWheel(!targetName.empty());
}

void VotingScreen::ShowWheel(bool shown) {
  // Without a match the wheel would offer a vote for nobody: it goes, and so does its button.
  SetShown(wheelArea.Get(), shown);
  SetShown(emptyState.Get(), !shown);
}

void VotingScreen::OnFeedNotTaken(const TargetsDataModel& model) {
  ShowWheel(false);
  ShowQuestion();
  platform::Runtime& runtime = GetRuntime();
  const targets* next = NextMatch(model, WholeUnixSeconds(runtime.GetWallClock()));
  if (platform::Text* caption = emptyCaption.Get()) {
    caption->AssignText(next != nullptr ? NextMatchCaption : "");
  }
  if (platform::Text* title = emptyTitle.Get()) {
    title->AssignText(next != nullptr ? std::string_view(next->metaData.title)
                                      : NothingToPredictTitle);
  }
  platform::Text* detail = emptyDetail.Get();
  // Checked last, so a scene without the detail text still gets its caption and title.
  if (detail == nullptr) return;
  if (next == nullptr) {
    detail->AssignText(NothingToPredictDetail);
    return;
  }
  // The club first, as the match cards put it, at home or away.
  const Config* config = Config::Instance(runtime);
  const TarnsPredictor* texts =
      config != nullptr && config->ConfigModel ? &config->ConfigModel->tarnsPredictor : nullptr;
  const targetMetaData& match = next->metaData;
  const bool clubAtHome = match.homeTeam == MatchCardView::ClubTeamCode;
  std::string joiner = clubAtHome ? "vs" : "at";
  // A configured joiner wins only when it is not empty; otherwise the built-in "vs" or "at" stays.
  if (texts != nullptr && !(clubAtHome ? texts->vs : texts->at).empty()) {
    joiner = clubAtHome ? texts->vs : texts->at;
  }
  // With club code ABC and opponent XYZ this reads "ABC vs XYZ" at home and "ABC at XYZ" away. The
  // kick-off line follows if it is known, then the line about when predictions open.
  std::string lines = (clubAtHome ? match.homeTeam : match.awayTeam).str() + " " + joiner + " " +
                      (clubAtHome ? match.awayTeam : match.homeTeam).str();
  if (const std::string kickOff = KickOff(next->startTime); !kickOff.empty()) {
    lines += "\n" + kickOff;
  }
  lines += "\n";
  lines += PredictionsOpenDetail;
  detail->SetText(std::move(lines));
}

void VotingScreen::OnShowScreen() {
  loadingCardDataFirstTime = true;
  currentIndex = 5;
  // With 20 players this is 14; with six or fewer it is 0, so it never goes negative. The count is
  // the one last given to OnPlayersListed.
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
  // Worked out afresh on each call from the stored value and the clock, replacing what
  // PostDataToServer set.
  alreadyVoted = false;
  // Only a stored 0 counts as voted; the default of -1 makes an absent key read as not voted.
  if (preferences != nullptr && preferences->GetInt(gameID, -1) == 0) {
    alreadyVoted = true;
    status = ThankYouStatus;
  }
  if (now < end) {
    ShowSnackBarMessage(status);
  } else if (now > end) {
    // Past the end, voting is closed for everyone, and the over message replaces the thanks even
    // for a user who voted.
    alreadyVoted = true;
    ShowSnackBarMessage(OverStatus);
  }
  ShowQuestion();
}

void VotingScreen::ShowQuestion() {
  platform::Text* question = weekNumber.Get();
  if (question == nullptr) return;
  const Config* config = Config::Instance(GetRuntime());
  const std::string* configured = config != nullptr && config->ConfigModel
                                      ? &config->ConfigModel->tarnsPredictor.predictionQuestion
                                      : nullptr;
  // The default question covers a missing Config, one whose model has not arrived and an empty
  // configured text.
  question->AssignText(configured != nullptr && !configured->empty() ? std::string_view(*configured)
                                                                     : DefaultQuestion);
}

bool VotingScreen::Offers(const responses& response) const {
  return !response.metaData.playerName.empty() && response.metaData.playerEnabled;
}

void VotingScreen::OnPlayersListed(int n) {
  totalNumberOfPlayers = n;
}

void VotingScreen::OnVotesCounted() {
  Refresh();
}

void VotingScreen::OnUserHistoryModelReceived(const UserHistory::UserHistoryModel& model) {
  for (const UserHistory::Scores& entry : model.scores) {
    if (entry.targetName != targetName) continue;
    for (PlayerCarouselCardModel& player : PlayerCardData()) {
      // Looks only at cards already listed: a history that comes before them marks nothing and is
      // not kept here.
      if (player.ResponseID == entry.input) {
        player.IsUserVote = true;
        break;
      }
    }
    // The first entry for this match settles it, whether or not a card matched.
    return;
  }
}

void VotingScreen::OnVoted(const std::string& responseID) {
  // Thanks only for a vote that went out.
  if (PostDataToServer(responseID, targetName, CompletionOfPost(gameID))) {
    ShowSnackBarMessage(VotedMessage);
  }
}

bool VotingScreen::PostDataToServer(const std::string& votedResponse, const std::string& target,
                                    std::function<void(bool)> onFinished) {
  if (target.empty() || votedResponse.empty()) {
    GetLog().Error("[VotingScreen] no match or no player to vote for: the vote is not sent");
    return false;
  }
  VotePost vote;
  // Up to here nothing has been marked or recorded, so a refused vote leaves the screen and the
  // local record as they were.
  if (!ReadVoter(vote)) return false;
  alreadyVoted = true;
  platform::Runtime& runtime = GetRuntime();
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(runtime)) {
    card->SetAlreadyVoted(true);
  }
  // Name and email are replaced as a pair: if either is missing, both become the user id, even
  // when the other was given.
  if (vote.userName.empty() || vote.email.empty()) {
    vote.userName = vote.userId;
    vote.email = vote.userId;
  }
  vote.responseId = votedResponse;
  vote.targetName = target;
  if (platform::PreferenceStore* preferences = Preferences()) {
    // Written before the server's reply is known. A target "match7" gives the key "vote-match7",
    // the prefix being the card's own constant.
    preferences->SetString(std::string(PlayerHighlightCard::LocalVotePrefix) + target,
                           votedResponse);
  }
  const Settings& settings = runtime.GetContext().Get<Settings>();
  vote.Send(runtime, settings.gameServerUrl, settings.gameServerSecret, std::move(onFinished));
  // True means the post was handed over, not that the server took it; that comes through
  // `onFinished`.
  return true;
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
  const platform::Text* text = snackBarText.Get();
  writer.Field("snackBar", text != nullptr ? std::string_view(text->Value()) : "");
  const platform::CanvasGroup* empty = emptyState.Get();
  const bool emptyShown = empty != nullptr && empty->Interactable();
  writer.Field("emptyState", emptyShown);
  const platform::Text* title = emptyTitle.Get();
  writer.Field("emptyTitle",
               emptyShown && title != nullptr ? std::string_view(title->Value()) : "");
}

}  // namespace touchline
