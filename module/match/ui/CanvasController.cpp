/*
 * Decides which screen of the match scene is current, shows and hides the screens, and hands them
 * the data that the dispatcher delivers. A feed during the start may move the fan to the results,
 * or to the voting screen when the results announce a match in progress. A later refresh runs
 * inside UpdateInPlace, where PostGameMode and LiveGameMode just renew the header. The latest feed
 * and history are kept for screens that need them later. Two covers hide the start, and the black
 * one waits until the loading overlay has gone.
 */
#include "module/match/ui/CanvasController.h"

#include <algorithm>

#include "module/common/ModuleKeys.h"
#include "module/common/UnixSeconds.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/data/TargetStatus.h"
#include "module/match/ui/AllResultScreen.h"
#include "module/match/ui/HeadlineArea.h"
#include "module/match/ui/ImageDownloader.h"
#include "module/match/ui/InstructionScreen.h"
#include "module/match/ui/LeaderboardScreen.h"
#include "module/match/ui/MultipleWinnerView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/match/ui/PrefrencesPopUpScreen.h"
#include "module/match/ui/PrizePopupView.h"
#include "module/match/ui/RewardsDataModel.h"
#include "module/match/ui/RewardsScreen.h"
#include "module/match/ui/ServerLoadImage.h"
#include "module/match/ui/VotingScreen.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

namespace {

constexpr const char* ForceHideBlackLoadingCall = "ForceHideBlackLoading";

// Null when the context holds no preference store. The helpers below then return their fallback or
// drop the write.
platform::PreferenceStore* Preferences(platform::Runtime& runtime) {
  return runtime.GetContext().Get<platform::Stores>().preferences.get();
}

std::string ReadString(platform::Runtime& runtime, std::string_view key,
                       const std::string& fallback) {
  platform::PreferenceStore* preferences = Preferences(runtime);
  return preferences ? preferences->GetString(key, fallback) : fallback;
}

// The fallback comes back for a missing key and for a missing store alike, so callers choose it to
// mean "nothing known".
int ReadInt(platform::Runtime& runtime, std::string_view key, int fallback) {
  platform::PreferenceStore* preferences = Preferences(runtime);
  return preferences ? preferences->GetInt(key, fallback) : fallback;
}

void WriteInt(platform::Runtime& runtime, std::string_view key, int value) {
  if (platform::PreferenceStore* preferences = Preferences(runtime)) {
    preferences->SetInt(key, value);
  }
}

}  // namespace

// The order counts: the data and screen events are subscribed first, then the scene goes into post
// mode, and LiveGameFound is subscribed after that. The results are therefore the starting point,
// and a match in progress moves the scene on from there.
void CanvasController::Start() {
  ApplyFont();
  SubscribeToDispatcher();
  SubscribeToHeader();
  if (InstructionScreen* instruction = instructionScreen.Get()) {
    instruction->ExitInstruction.Subscribe(*this, [this] { OnShowVotingScreen(); });
  }
  if (AllResultScreen* results = allresultScreen.Get()) {
    results->CardClick.Subscribe(
        *this, [this](const std::string& targetName) { OnShowVotingScreen(targetName); });
  }
  platform::Runtime& runtime = GetRuntime();
  if (Config* config = Config::Instance(runtime)) {
    config->ConfigReady.Subscribe(*this, [this] { OnConfigReady(); });
  } else {
    GetLog().Warning("[CanvasController] no Config in the scene");
  }
  // A new fan shares until they say otherwise; an answer already given stays as it is.
  if (platform::PreferenceStore* preferences = Preferences(runtime);
      preferences != nullptr && !preferences->HasKey(ModuleKeys::ShareData)) {
    preferences->SetInt(ModuleKeys::ShareData, 1);
  }
  // Comes after the default has been stored, so with a preference store the key already has a
  // value when the popup is given it.
  if (PrefrencesPopUpScreen* popup = PrefrencesPopUpScreen::Instance(runtime)) {
    popup->Init(std::string(ModuleKeys::ShareData));
  }
  // Makes the results current and sends the other screens away, but does not call Show for the
  // results.
  HideAllScreensExcept(MotmScreen::AllResult);
  if (ImageDownloader* downloader = ImageDownloader::Instance(runtime)) {
    // One of two ways to lift the black cover; the other is the delayed call that OnConfigReady
    // schedules.
    downloader->AllImagesDownloaded.Subscribe(*this, [this] { ForceHideBlackLoading(); });
  } else {
    GetLog().Warning("[CanvasController] no ImageDownloader in the scene");
  }
  PostGameMode();
  LiveGameFound.Subscribe(*this,
                          [this](const std::string& targetName) { OnLiveGameFound(targetName); });
  // Falls back to 1 when no mode is stored.
  gameMode = ReadInt(runtime, ModuleKeys::GameMode, 1);
}

// Does nothing when no font is set. Texts that already use it are passed over, so they are not set
// again for nothing.
void CanvasController::ApplyFont() {
  if (!tarnPredictorFont) return;
  std::vector<platform::Text*> texts;
  GetObject().GetComponentsInChildren(texts);
  for (platform::Text* text : texts) {
    if (text->GetFont() != tarnPredictorFont) text->SetFont(tarnPredictorFont);
  }
}

// Without a dispatcher the feed, scores and history do not arrive here, but the rest of Start
// still runs and the screens can be opened.
void CanvasController::SubscribeToDispatcher() {
  DataDispatcher* dispatcher = DataDispatcher::Instance(GetRuntime());
  if (dispatcher == nullptr) {
    GetLog().Warning("[CanvasController] no DataDispatcher in the scene");
    return;
  }
  dispatcher->TargetDataModelReceived.Subscribe(
      *this, [this](const TargetsDataModel& model) { OnTargetDataModelReceived(model); });
  dispatcher->LeaderBoardModelReceived.Subscribe(
      *this, [this](const LeaderboardModel& model) { OnLeaderboardModelReceived(model); });
  dispatcher->LeaderBoardPlayersReceived.Subscribe(
      *this, [this](const std::vector<LeaderboardPlayerDetails>& players) {
        OnLeaderboardPlayerReceived(players);
      });
  dispatcher->UserModelReceived.Subscribe(
      *this, [this](const UserModel& model) { OnUserModelReceived(model); });
  dispatcher->UserHistoryModelReceived.Subscribe(
      *this,
      [this](const UserHistory::UserHistoryModel& model) { OnUserHistoryDataReceived(model); });
}

void CanvasController::SubscribeToHeader() {
  HeadlineArea* header = headlineArea.Get();
  if (header == nullptr) return;
  header->LeftTab.Subscribe(*this, [this] { OnClickLeftTab(); });
  header->RightTab.Subscribe(*this, [this] { OnClickRightTab(); });
  header->MainBack.Subscribe(*this, [this] { OnClickBack(); });
  header->MenuItemClick.Subscribe(*this, [this](int index) { OnMenuItemClick(index); });
  header->AllResults.Subscribe(*this, [this] { OnShowAllResultScreen(); });
  header->Leaderboard.Subscribe(*this, [this] { OnShowLeaderboardScreen(); });
  header->Rewards.Subscribe(*this, [this] { OnShowRewardsScreen(); });
  header->PastGames.Subscribe(*this, [this] { OnShowPastGames(); });
  header->Predict.Subscribe(*this, [this] { OnShowPredict(); });
}

// The images, the rewards and the first score request are handled once, on the first call that
// finds a configuration model; configSeen keeps a repeated event from asking for them again.
void CanvasController::OnConfigReady() {
  platform::Runtime& runtime = GetRuntime();
  const Config* config = Config::Instance(runtime);
  if (!configSeen && config != nullptr && config->ConfigModel) {
    configSeen = true;
    const TarnsPredictor& predictor = config->ConfigModel->tarnsPredictor;
    if (HeadlineArea* header = headlineArea.Get()) {
      if (ServerLoadImage* sponsor = header->sponsor.Get())
        sponsor->ImageURL(predictor.sponsorImage);
    }
    if (InstructionScreen* instruction = instructionScreen.Get()) {
      if (ServerLoadImage* sponsor = instruction->instructionSponsor.Get()) {
        sponsor->ImageURL(predictor.sponsorImageInstructions);
      }
    }
    if (ImageDownloader* downloader = ImageDownloader::Instance(runtime)) {
      StartTask(downloader->GetTexture2DFromURL(predictor.sponsorImage));
      StartTask(downloader->GetTexture2DFromURL(predictor.sponsorImageInstructions));
    }
    RewardsDataModel rewards;
    rewards.GrandPrize = predictor.rewardsGrandPrize;
    rewards.RegularPrize = predictor.rewardsRegularPrize;
    if (RewardsScreen* screen = rewardsScreen.Get()) screen->SetRewardsModel.Raise(rewards);
    // The header's score: nothing else asks for it.
    if (DataFetcher* fetcher = DataFetcher::Instance(runtime)) fetcher->FetchUserScore.Raise();
  }
  // Outside the guard above, so the black cover gets its time limit even when the configuration
  // came without a model.
  Schedule(ForceHideBlackLoadingCall, BlackLoadingDelaySeconds,
           [this] { ForceHideBlackLoading(); });
}

// The name must be stored before LiveGameMode runs, because that reads it back to choose the match
// to open. With several matches in progress this runs once for each, and the last one in the feed
// stays stored.
void CanvasController::OnLiveGameFound(const std::string& targetName) {
  IsGameLive = true;
  if (platform::PreferenceStore* preferences = Preferences(GetRuntime())) {
    preferences->SetString(ModuleKeys::CurrentGame, targetName);
  }
  LiveGameMode();
}

// Changes the current screen and tells the header in one step, so that its tabs follow. It neither
// shows nor hides a screen.
void CanvasController::currentScreen(MotmScreen value) {
  currentScreenValue = value;
  if (HeadlineArea* header = headlineArea.Get()) header->SetCurrentScreen.Raise(value);
}

// Activates the object before raising ShowScreen. A null screen is skipped, so callers can pass a
// weak reference's result unchecked.
void CanvasController::Show(GameScreen* screen) {
  if (screen == nullptr) return;
  screen->GetObject().SetActive(true);
  screen->ShowScreen.Raise();
}

// Raises the event and nothing more; the object is not deactivated here.
void CanvasController::Hide(GameScreen* screen) {
  if (screen != nullptr) screen->HideScreen.Raise();
}

// Hides the screens that must not stay beside the named one and makes that one current. Showing it
// is left to the caller, as in OnShowLeaderboardScreen, which calls Show straight afterwards.
void CanvasController::HideAllScreensExcept(MotmScreen screen) {
  GameScreen* results = allresultScreen.Get();
  GameScreen* voting = votingScreen.Get();
  GameScreen* leaderboard = leaderboardScreen.Get();
  GameScreen* instruction = instructionScreen.Get();
  GameScreen* rewards = rewardsScreen.Get();
  switch (screen) {
    case MotmScreen::Instruction:
      // The voting screen is not hidden, because the instructions can open on top of it.
      Hide(results);
      Hide(leaderboard);
      break;
    case MotmScreen::Voting: {
      Hide(results);
      Hide(leaderboard);
      Hide(rewards);
      platform::Runtime& runtime = GetRuntime();
      // A missing entry reads as -1, so the first visit to voting brings up the instructions, and
      // the 0 stored afterwards marks them as seen. The next switch to voting takes the other
      // branch and hides them, which is how leaving the instructions through ExitInstruction
      // closes them.
      if (ReadInt(runtime, ModuleKeys::TutorialComplete, -1) != 0) {
        OnShowInstructionScreen();
        WriteInt(runtime, ModuleKeys::TutorialComplete, 0);
      } else {
        Hide(instruction);
      }
      break;
    }
    case MotmScreen::AllResult:
      Hide(voting);
      Hide(leaderboard);
      Hide(instruction);
      Hide(rewards);
      break;
    case MotmScreen::Leaderboard:
      Hide(results);
      Hide(voting);
      Hide(instruction);
      Hide(rewards);
      break;
    case MotmScreen::Rewards:
      Hide(voting);
      Hide(leaderboard);
      Hide(instruction);
      Hide(results);
      break;
  }
  // Must stay last. On a first visit to voting, the nested call for the instructions has already
  // made Instruction current, and this line sets it to Voting again while the instructions remain
  // open.
  currentScreen(screen);
}

void CanvasController::OnShowAllResultScreen() {
  HideAllScreensExcept(MotmScreen::AllResult);
  Show(allresultScreen.Get());
  // A feed that came while the leaderboard or the rewards were open has not reached the results
  // yet; it is handed over now.
  BringResultsUpToDate();
}

void CanvasController::OnShowLeaderboardScreen() {
  HideAllScreensExcept(MotmScreen::Leaderboard);
  Show(leaderboardScreen.Get());
}

void CanvasController::OnShowInstructionScreen() {
  HideAllScreensExcept(MotmScreen::Instruction);
  Show(instructionScreen.Get());
}

void CanvasController::OnShowRewardsScreen() {
  HideAllScreensExcept(MotmScreen::Rewards);
  Show(rewardsScreen.Get());
}

// Opens voting without choosing a match: the screen keeps the target it has, if it has one.
void CanvasController::OnShowVotingScreen() {
  HideAllScreensExcept(MotmScreen::Voting);
  VotingScreen* voting = votingScreen.Get();
  Show(voting);
  // A screen without a target takes the feed only to say what comes next.
  if (voting != nullptr && currentTargetsDataModel) {
    voting->TargetDataModelReceived.Raise(*currentTargetsDataModel);
  }
}

void CanvasController::OnShowVotingScreen(const std::string& targetName) {
  HideAllScreensExcept(MotmScreen::Voting);
  VotingScreen* voting = votingScreen.Get();
  Show(voting);
  // The target is set before the feed is raised below, so that the screen reads the feed with this
  // match already chosen.
  if (voting != nullptr) voting->SetTargetName(targetName);
  // A missing entry reads as 0 here and does not open the instructions; a stored value other than
  // 0 does. Instruction is then the current screen, since nothing after this sets it back.
  if (ReadInt(GetRuntime(), targetName, 0) != 0) OnShowInstructionScreen();
  if (voting != nullptr && currentTargetsDataModel) {
    voting->TargetDataModelReceived.Raise(*currentTargetsDataModel);
  }
}

void CanvasController::OnShowPredict() {
  const std::string currentGame = ReadString(GetRuntime(), ModuleKeys::CurrentGame, "");
  // The name comes from OnLiveGameFound; until a match has been stored there is nothing to open.
  if (currentGame.empty()) return;
  // OnShowVotingScreen makes the voting screen current itself; a switch of our own before it
  // would spend the first visit's instructions and have that second switch hide them again.
  OnShowVotingScreen(currentGame);
}

void CanvasController::OnShowPastGames() {
  // The past games are the results: hiding every other screen and showing none left a blank.
  OnShowAllResultScreen();
}

// The two tabs stand for the two main screens that are not current. From the results they lead to
// voting and the leaderboard, from voting to the results and the leaderboard, and from the
// leaderboard to voting and the results. A change here needs its counterpart in OnClickRightTab.
// The instructions and the rewards do not react to tabs.
void CanvasController::OnClickLeftTab() {
  switch (currentScreenValue) {
    case MotmScreen::AllResult:
    case MotmScreen::Leaderboard:
      OnShowVotingScreen();
      break;
    case MotmScreen::Voting:
      OnShowAllResultScreen();
      break;
    case MotmScreen::Instruction:
    case MotmScreen::Rewards:
      break;
  }
}

void CanvasController::OnClickRightTab() {
  switch (currentScreenValue) {
    case MotmScreen::Voting:
    case MotmScreen::AllResult:
      OnShowLeaderboardScreen();
      break;
    case MotmScreen::Leaderboard:
      OnShowAllResultScreen();
      break;
    case MotmScreen::Instruction:
    case MotmScreen::Rewards:
      break;
  }
}

// Quits at once, unlike the back key, which first closes whatever lies on top.
void CanvasController::OnClickBack() {
  QuitLumo();
}

// Fades the loading overlay out, then runs the given step and deactivates the overlay, in that
// order. Without an overlay the step runs before this returns, so callers must not count on a
// delay.
void CanvasController::LiftLoading(std::function<void()> after) {
  platform::CanvasGroup* group = loading.Get();
  if (group == nullptr) {
    if (after) after();
    return;
  }
  // The fade ends some frames later and the step that runs first may do anything, so the overlay
  // is looked up again before it is deactivated.
  const auto overlay = platform::MakeWeak(*group);
  platform::Fade(*group, 0, LoadingFadeSeconds).OnComplete([overlay, after = std::move(after)] {
    if (after) after();
    if (platform::CanvasGroup* done = overlay.Get()) done->GetObject().SetActive(false);
  });
}

// Sends the current screen again without changing it, so that the header can follow a change of
// IsGameLive or of the stored match.
void CanvasController::RefreshHeader() {
  if (HeadlineArea* header = headlineArea.Get()) header->SetCurrentScreen.Raise(currentScreenValue);
}

// While the update runs, UpdatingInPlace tells PostGameMode, LiveGameMode and the results'
// LayOutCards to leave the fan's place alone. The update is finished when this returns, so lambdas
// passed here may capture locals by reference.
void CanvasController::UpdateInPlace(const std::function<void()>& update) {
  // A count instead of a flag, so that the end of a nested update does not end the outer one.
  ++updatesInPlace;
  update();
  --updatesInPlace;
}

// Called by the results for a feed when no match has been in progress so far, and once from Start.
// Outside an in-place update it makes the results current, whichever screen was open.
void CanvasController::PostGameMode() {
  if (UpdatingInPlace()) {
    RefreshHeader();
    return;
  }
  LiftLoading(nullptr);
  HideAllScreensExcept(MotmScreen::AllResult);
  RefreshHeader();
}

void CanvasController::LiveGameMode() {
  if (UpdatingInPlace()) {
    // The header offers Predict for the match the live handler has just stored.
    RefreshHeader();
    return;
  }
  platform::Runtime& runtime = GetRuntime();
  // The fade can outlast this controller, for instance when another scene loads, so the callback
  // holds a weak reference and gives up if it is gone.
  const auto self = platform::MakeWeak(*this);
  LiftLoading([self] {
    CanvasController* controller = self.Get();
    if (controller == nullptr) return;
    PrefrencesPopUpScreen* popup = PrefrencesPopUpScreen::Instance(controller->GetRuntime());
    if (popup == nullptr) return;
    if (ReadInt(controller->GetRuntime(), ModuleKeys::ShareData, -1) == -1) {
      popup->ShowScreen.Raise();
    } else {
      popup->HideScreen.Raise();
    }
  });
  const std::string currentGame = ReadString(runtime, ModuleKeys::CurrentGame, "");
  if (!currentGame.empty()) {
    OnShowVotingScreen(currentGame);  // one switch to the voting screen, as in OnShowPredict
  } else {
    HideAllScreensExcept(MotmScreen::AllResult);
  }
  RefreshHeader();
}

// Both tests are needed: the overlay may be faded out but still active until the fade's callback
// has run, or inactive with its alpha unchanged.
bool CanvasController::LoadingShows() const {
  const platform::CanvasGroup* overlay = loading.Get();
  return overlay != nullptr && overlay->GetObject().ActiveInHierarchy() && overlay->Alpha() > 0;
}

void CanvasController::ForceHideBlackLoading() {
  // Whichever of the two triggers comes first cancels the delayed call, so that it does not lift
  // the cover a second time.
  CancelScheduled(ForceHideBlackLoadingCall);
  // Lifted under the loading overlay's fade, it would show the screens through the overlay, and
  // the screens' own fades under way, all at once.
  if (LoadingShows()) {
    // Update looks at this flag and lifts the cover once the overlay is gone.
    blackCoverLiftPending = true;
    return;
  }
  LiftBlackCover();
}

// Fades the black cover out and ends the wait that ForceHideBlackLoading may have started.
void CanvasController::LiftBlackCover() {
  blackCoverLiftPending = false;
  platform::CanvasGroup* cover = blackLoading.Get();
  if (cover == nullptr) return;
  // While the cover still stands, the screens' fades are brought to their end so that it uncovers
  // a finished picture. Once it is gone, a later call leaves fades alone that the fan can see.
  if (cover->Interactable() || cover->Alpha() > 0) {
    for (GameScreen* screen : std::initializer_list<GameScreen*>{
             allresultScreen.Get(), votingScreen.Get(), leaderboardScreen.Get(),
             instructionScreen.Get(), rewardsScreen.Get()}) {
      if (screen != nullptr) screen->FinishFade();
    }
  }
  platform::Fade(*cover, 0, BlackLoadingFadeSeconds);
  // Input is released at the start of the fade, so taps reach the screens while the cover is still
  // turning transparent.
  cover->SetInteractable(false);
  cover->SetBlocksRaycasts(false);
}

void CanvasController::Update() {
  if (blackCoverLiftPending && !LoadingShows()) LiftBlackCover();
}

void CanvasController::QuitLumo() {
  platform::Runtime& runtime = GetRuntime();
  runtime.ReleaseUnreferencedAssets();
  runtime.CollectGarbage();
  runtime.RequestQuit();
}

void CanvasController::OnMenuItemClick(int index) {
  // Entries other than the first two do nothing.
  if (index == 0) {
    GetRuntime().LoadScene(SeasonVoteBuildIndex);
  } else if (index == 1) {
    GetRuntime().LoadScene(OutsideBuildIndex);
  }
}

// Asks for the user's score when a match has finished since the last feed. It must run before
// currentTargetsDataModel is replaced, because an empty one is how it recognises the first feed.
// If A and B were finished and the feed now has A, B and C, C is new and one request goes out,
// however many matches are new.
void CanvasController::FetchScoreForNewResults(const TargetsDataModel& model) {
  const std::int64_t now = WholeUnixSeconds(GetRuntime().GetWallClock());
  std::vector<std::string> finished;
  bool newResult = false;
  for (const targets& target : model.targets) {
    if (StatusOf(target, now) != TargetStatus::Finished) continue;
    finished.push_back(target.targetName);
    // Compared with the list of the previous feed, which is why the new names are gathered in a
    // separate list and moved over after the loop.
    newResult = newResult || std::find(finishedTargets.begin(), finishedTargets.end(),
                                       target.targetName) == finishedTargets.end();
  }
  // The first feed's results are those the score asked for with the configuration.
  const bool firstFeed = !currentTargetsDataModel.has_value();
  // Stored before the return below, so that the first feed also leaves a list for the next one to
  // be compared with.
  finishedTargets = std::move(finished);
  if (firstFeed || !newResult) return;
  if (DataFetcher* fetcher = DataFetcher::Instance(GetRuntime())) fetcher->FetchUserScore.Raise();
}

// A refresh takes the quiet path through RefreshInPlace. A feed of the start goes to the results
// at once if they, voting or the instructions are current; on the leaderboard or the rewards it is
// just stored and resultsBehind stays set until the results are opened.
void CanvasController::OnTargetDataModelReceived(const TargetsDataModel& model) {
  if (FollowsInPlace()) {
    RefreshInPlace(model);
    return;
  }
  FetchScoreForNewResults(model);
  currentTargetsDataModel = model;
  resultsBehind = true;
  AllResultScreen* results = allresultScreen.Get();
  if (currentScreenValue == MotmScreen::Instruction || currentScreenValue == MotmScreen::Voting) {
    // Handing the feed over can itself switch screens through LiveGameMode or PostGameMode, so
    // currentScreenValue may differ after this line.
    HandToResults(model);
    if (results != nullptr && results->isAtleastOneGameLive) {
      // Cleared before the feed is handed over again: if a match is still in progress,
      // OnLiveGameFound sets it back and opens voting for that match. If none is, the fan stays on
      // the results.
      IsGameLive = false;
      OnShowAllResultScreen();
      if (HeadlineArea* header = headlineArea.Get()) {
        header->SetCurrentScreen.Raise(currentScreenValue);
      }
      HandToResults(model);
    } else {
      RefreshVotingScreenData();
    }
  }
  // A separate test, not an else, because the block above may have changed the screen. With voting
  // open and no match in progress so far, PostGameMode has made the results current by now.
  if (currentScreenValue == MotmScreen::AllResult) {
    IsGameLive = false;
    if (HeadlineArea* header = headlineArea.Get()) {
      header->SetCurrentScreen.Raise(MotmScreen::AllResult);
    }
    HandToResults(model);
  }
}

bool CanvasController::FollowsInPlace() const {
  // The start's own feeds (the saved one, then the network's) place the fan as they always
  // have; a refresh must never move them.
  const DataFetcher* fetcher = DataFetcher::Instance(GetRuntime());
  return fetcher != nullptr && fetcher->IsRefreshArrival() && currentTargetsDataModel.has_value();
}

// Brings the screens up to date without moving the fan, with one exception: voting that was open
// without a match goes to the one that has just started.
void CanvasController::RefreshInPlace(const TargetsDataModel& model) {
  FetchScoreForNewResults(model);
  currentTargetsDataModel = model;
  // The results tell again which matches are in progress; Predict stays only while one is.
  const bool wasLive = IsGameLive;
  // The hand-over below sets this again through OnLiveGameFound if a match is in progress. The old
  // value is kept above to tell a match that has just started from one that was already running.
  IsGameLive = false;
  UpdateInPlace([&] { HandToResults(model); });
  // Needed for a match that has ended: the results then call neither of the two mode changes,
  // since isAtleastOneGameLive stays set, and the header would not hear of it.
  RefreshHeader();
  VotingScreen* voting = votingScreen.Get();
  // Read after the hand-over, which is when OnLiveGameFound may have stored a new name.
  const std::string currentGame = ReadString(GetRuntime(), ModuleKeys::CurrentGame, "");
  if (currentScreenValue == MotmScreen::Voting && voting != nullptr && voting->targetName.empty() &&
      !wasLive && IsGameLive && !currentGame.empty()) {
    // The fan was waiting here for the kick-off the screen announced: the match takes its place.
    OnShowVotingScreen(currentGame);
  } else {
    RefreshVotingScreenData();
  }
  // The leaderboard is fetched again just while it is open.
  if (currentScreenValue == MotmScreen::Leaderboard) {
    if (DataFetcher* fetcher = DataFetcher::Instance(GetRuntime())) fetcher->RefreshLeaderboard();
  }
}

// The one way a feed goes from here to the results, so resultsBehind is cleared together with it.
// Without a results screen the flag stays as it was.
void CanvasController::HandToResults(const TargetsDataModel& model) {
  AllResultScreen* results = allresultScreen.Get();
  if (results == nullptr) return;
  results->TargetDataModelReceived.Raise(model);
  resultsBehind = false;
}

// Gives the results a feed they missed. It does nothing when they already have the latest one, so
// opening the results again does not rebuild the cards.
void CanvasController::BringResultsUpToDate() {
  if (!resultsBehind || !currentTargetsDataModel) return;
  AllResultScreen* results = allresultScreen.Get();
  if (results == nullptr) return;
  // The fan asked for the results: a match in progress offers Predict rather than moving them.
  UpdateInPlace([&] {
    // Cleared so that the feed decides afresh; a match in progress sets it again during the
    // hand-over, before the header is renewed.
    IsGameLive = false;
    HandToResults(*currentTargetsDataModel);
    RefreshHeader();
  });
  // A history that came while the results had no feed found no matches to answer.
  if (userHistoryModel) results->OnUserHistoryReceived(*userHistoryModel);
}

// Stores the history for RefreshVotingScreenData and BringResultsUpToDate, then passes it to the
// voting screen. The results are not served here, because AllResultScreen subscribes to the
// dispatcher itself.
void CanvasController::OnUserHistoryDataReceived(const UserHistory::UserHistoryModel& model) {
  userHistoryModel = model;
  VotingScreen* voting = votingScreen.Get();
  if (voting == nullptr) return;
  if (currentTargetsDataModel) voting->TargetDataModelReceived.Raise(*currentTargetsDataModel);
  voting->UserHistoryModelReceived.Raise(model);
}

void CanvasController::OnUserModelReceived(const UserModel& model) {
  if (HeadlineArea* header = headlineArea.Get()) header->SetUserModel.Raise(model);
}

void CanvasController::OnLeaderboardModelReceived(const LeaderboardModel& model) {
  if (LeaderboardScreen* screen = leaderboardScreen.Get()) screen->UserDataReceived.Raise(model);
}

void CanvasController::OnLeaderboardPlayerReceived(
    const std::vector<LeaderboardPlayerDetails>& players) {
  if (LeaderboardScreen* screen = leaderboardScreen.Get())
    screen->PlayerDataReceived.Raise(players);
}

// Gives the voting screen the stored history and feed again; whichever has not arrived yet is left
// out.
void CanvasController::RefreshVotingScreenData() {
  VotingScreen* voting = votingScreen.Get();
  if (voting == nullptr) return;
  if (userHistoryModel) voting->UserHistoryModelReceived.Raise(*userHistoryModel);
  if (currentTargetsDataModel) voting->TargetDataModelReceived.Raise(*currentTargetsDataModel);
}

// Closes at most one thing and returns whether it did, so repeated presses of the back key peel
// the layers off one by one. A new popup needs its place in this sequence according to what it is
// drawn over.
bool CanvasController::CloseTopmost() {
  platform::Runtime& runtime = GetRuntime();
  // Topmost first, in the order they are drawn over each other.
  if (PrizePopupView* prize = PrizePopupView::Instance(runtime); prize && prize->IsOpen()) {
    prize->HidePrizePopUp();
    return true;
  }
  const AllResultScreen* results = allresultScreen.Get();
  if (MultipleWinnerView* winners = results ? results->multipleWinnerView.Get() : nullptr;
      winners && winners->IsShown()) {
    winners->HideMultipleWinner();
    return true;
  }
  if (PrefrencesPopUpScreen* sharing = PrefrencesPopUpScreen::Instance(runtime);
      sharing && sharing->IsOpen()) {
    sharing->Close();
    return true;
  }
  if (HeadlineArea* header = headlineArea.Get(); header && header->isMenuOpen) {
    header->HideMenu();
    return true;
  }
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(runtime);
      card && card->ConfirmationWindowOpen()) {
    card->OnClickConfirmationWindowCancel();
    return true;
  }
  return false;
}

void CanvasController::OnBackKey() {
  // With nothing left to close, the back key quits.
  if (!CloseTopmost()) GetRuntime().RequestQuit();
}

// Several physics steps can fall into one frame and see the same key release, hence the comparison
// with the frame count.
void CanvasController::FixedUpdate() {
  platform::Runtime& runtime = GetRuntime();
  // Seen in a physics step, acted on once a frame: one press closes one thing.
  if (runtime.GetInput().GetKeyUp(platform::KeyCode::Escape) &&
      backKeyFrame != runtime.FrameCount()) {
    backKeyFrame = runtime.FrameCount();
    OnBackKey();
  }
  const AllResultScreen* results = allresultScreen.Get();
  if (RewardsScreen* rewards = RewardsScreen::Instance(runtime); rewards && results) {
    // Copied on each step, so the rewards screen follows the flag without an event of its own.
    // Since the flag is not cleared, the prizes stay on after the match has ended.
    rewards->ShowPrizes = results->isAtleastOneGameLive;
  }
}

void CanvasController::WriteState(platform::StateWriter& state) const {
  state.Field("CurrentScreen", MotmScreenName(currentScreenValue));
  state.Field("IsGameLive", IsGameLive);
  state.Field("gameMode", gameMode);
  // The feed and the history are reported just as present or absent, not with their contents.
  state.Field("hasTargetsDataModel", currentTargetsDataModel.has_value());
  state.Field("hasUserHistoryModel", userHistoryModel.has_value());
}

}  // namespace touchline
