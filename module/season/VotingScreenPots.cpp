#include "module/season/VotingScreenPots.h"

#include "module/common/Settings.h"
#include "module/match/ui/VotePost.h"
#include "platform/device/LinkOpener.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"

namespace touchline {

// An id that the feed lacks still becomes gameID, while targetName keeps its earlier value. The
// first match wins.
void VotingScreenPots::SetTargetName(const std::string& target) {
  gameID = target;
  const TargetsDataModel* feed = TargetDataModel();
  if (feed == nullptr) return;
  for (const targets& entry : feed->targets) {
    if (entry.metaData.gameId == target) {
      targetName = entry.targetName;
      return;
    }
  }
}

void VotingScreenPots::OnClickSponsor(const std::string& url) {
  platform::OpenUrl(GetRuntime(), url);
}

void VotingScreenPots::OnShowScreen() {
  // The next refresh fills the cards by position and puts the window where that fill does, as
  // on the match vote: a window of one index and a fill of j mod N skip players one way and
  // run out of order the other.
  loadingCardDataFirstTime = true;
  RestartWheel();
}

bool VotingScreenPots::IsCurrentTarget(const targets& target) const {
  return target.metaData.gameId == SeasonTarget;
}

void VotingScreenPots::ShowVoteState(const targets& /*target*/) {
  gameID = SeasonTarget;
  // Voted while a vote stands on the device (sent, or accepted by the server); no clock and no
  // status line.
  const platform::PreferenceStore* preferences = Preferences();
  alreadyVoted = preferences != nullptr &&
                 (!preferences->StringEquals(VoteKey, "") || preferences->GetInt(gameID, -1) == 0);
}

bool VotingScreenPots::Offers(const responses& response) const {
  return !response.metaData.playerName.empty();
}

void VotingScreenPots::OnVoted(const std::string& responseID) {
  // The snack bar thanks for a vote that went out, never for one that did not.
  if (PostDataToServer(responseID, targetName, CompletionOfPost(std::string(SeasonTarget)))) {
    FadeSnackBar(1);
  }
}

bool VotingScreenPots::PostDataToServer(const std::string& votedResponse, const std::string& target,
                                        std::function<void(bool)> onFinished) {
  VotePost vote;
  // The voter is checked before anything is stored, so a vote that cannot be sent leaves no
  // record.
  if (!ReadVoter(vote)) return false;
  if (vote.userName.empty() || vote.email.empty()) {
    GetLog().Error("[VotingScreenPots] no user name or e-mail: the season vote is not sent");
    return false;
  }
  // Stored before the send, so the vote already counts as cast while the answer is pending.
  // Without preferences it is still sent.
  if (platform::PreferenceStore* preferences = Preferences()) {
    preferences->SetString(VoteKey, votedResponse);
  }
  vote.responseId = votedResponse;
  vote.targetName = target;
  platform::Runtime& runtime = GetRuntime();
  const Settings& settings = runtime.GetContext().Get<Settings>();
  vote.Send(runtime, settings.seasonServerUrl, settings.seasonServerSecret, std::move(onFinished));
  return true;
}

void VotingScreenPots::OnVoteFailed() {
  platform::PreferenceStore* preferences = Preferences();
  // A vote the server took earlier stays final.
  if (preferences == nullptr || preferences->GetInt(gameID, -1) == 0) return;
  // ShowVoteState reads an empty string as no vote.
  preferences->SetString(VoteKey, "");
  GetLog().Warning(
      "[VotingScreenPots] the server did not take the season vote; it is not kept, and the vote "
      "is offered again");
  // Takes back the thanks that OnVoted showed when the post went out.
  FadeSnackBar(0);
}

void VotingScreenPots::WriteState(platform::StateWriter& writer) const {
  WheelVotingScreen::WriteState(writer);
  const platform::CanvasGroup* bar = snackbarCG.Get();
  writer.Field("snackBarShown", bar != nullptr && bar->Alpha() > 0);
}

}  // namespace touchline
