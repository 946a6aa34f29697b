#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/match/data/LeaderboardModel.h"
#include "module/match/data/LeaderboardPlayerDetails.h"
#include "module/match/data/TargetsDataModel.h"
#include "module/match/data/UserHistoryModel.h"
#include "module/match/data/UserModel.h"
#include "module/match/ui/MotmScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
class Font;
class StateWriter;
}  // namespace touchline::platform

namespace touchline {

class AllResultScreen;
class GameScreen;
class HeadlineArea;
class InstructionScreen;
class LeaderboardScreen;
class RewardsScreen;
class ServerLoadImage;
class VotingScreen;

// The match game's screen state machine. It wires the screens and the header together when the
// scene starts, hands the documents the dispatcher announces to the screens that show them,
// decides which screen is visible in post mode (results home) and live mode (the voting
// screen of the match in progress), lifts the two start-up covers and returns to the host.
class CanvasController : public platform::SingletonComponent<CanvasController> {
 public:
  static constexpr float LoadingFadeSeconds = 1.25f;
  static constexpr float BlackLoadingFadeSeconds = 0.25f;
  static constexpr double BlackLoadingDelaySeconds = 0.5;
  static constexpr int SeasonVoteBuildIndex = 4;
  static constexpr int OutsideBuildIndex = 5;

  std::string_view TypeName() const override { return "CanvasController"; }
  void WriteState(platform::StateWriter& state) const override;

  // Hides the screens the table of each screen names and makes it the current one; it never
  // shows a screen and never touches the header.
  void HideAllScreensExcept(MotmScreen screen);
  void OnShowAllResultScreen();
  void OnShowLeaderboardScreen();
  void OnShowInstructionScreen();
  void OnShowRewardsScreen();
  void OnShowVotingScreen();
  void OnShowVotingScreen(const std::string& targetName);
  void OnShowPredict();
  void OnShowPastGames();
  void PostGameMode();
  void LiveGameMode();
  // Lifts the black cover once the loading overlay over it has gone (at once when it has).
  void ForceHideBlackLoading();
  void QuitLumo();
  void OnMenuItemClick(int index);
  void OnClickLeftTab();
  void OnClickRightTab();
  void OnClickBack();

  void OnTargetDataModelReceived(const TargetsDataModel& model);
  void OnUserHistoryDataReceived(const UserHistory::UserHistoryModel& model);
  void OnUserModelReceived(const UserModel& model);
  void OnLeaderboardModelReceived(const LeaderboardModel& model);
  void OnLeaderboardPlayerReceived(const std::vector<LeaderboardPlayerDetails>& players);
  void RefreshVotingScreenData();

  // Runs `update` as an update in place: entering live or post mode while it runs keeps the mode
  // up to date (the header, `current_game`) but leaves the fan on the screen they are on. For
  // what arrives after the first feed has placed the fan (a late history, a feed fetched again).
  void UpdateInPlace(const std::function<void()>& update);
  bool UpdatingInPlace() const { return updatesInPlace > 0; }

  // The back key: closes the topmost of what is open (a popup, the menu, the vote's
  // confirmation window); with nothing open it leaves the module.
  void OnBackKey();

  MotmScreen CurrentScreen() const { return currentScreenValue; }

  // Scene content.
  platform::WeakRef<HeadlineArea> headlineArea;
  platform::WeakRef<AllResultScreen> allresultScreen;
  platform::WeakRef<VotingScreen> votingScreen;
  platform::WeakRef<LeaderboardScreen> leaderboardScreen;
  platform::WeakRef<InstructionScreen> instructionScreen;
  platform::WeakRef<RewardsScreen> rewardsScreen;
  platform::WeakRef<platform::CanvasGroup> loading;
  std::shared_ptr<const platform::Font> tarnPredictorFont;
  platform::WeakRef<ServerLoadImage> bg;
  platform::WeakRef<ServerLoadImage> splash;
  platform::WeakRef<platform::CanvasGroup> blackLoading;

  std::optional<TargetsDataModel> currentTargetsDataModel;
  std::optional<UserHistory::UserHistoryModel> userHistoryModel;
  int gameMode = 1;
  bool IsGameLive = false;
  platform::Event<const std::string&> LiveGameFound;
  int v = 0;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  // The only writer of the current screen; the header hears of every change.
  void currentScreen(MotmScreen value);
  void ApplyFont();
  void SubscribeToDispatcher();
  void SubscribeToHeader();
  void OnConfigReady();
  void OnLiveGameFound(const std::string& targetName);
  // Fades the loading overlay out and switches it off, then runs `after` (if any).
  void LiftLoading(std::function<void()> after);
  void Show(GameScreen* screen);
  static void Hide(GameScreen* screen);
  void RefreshHeader();
  bool LoadingShows() const;
  // The black cover goes: the screens under it settle first, so that it reveals the one the
  // controller chose rather than fades under way.
  void LiftBlackCover();
  // Closes the topmost popup, the menu or the confirmation window; false when none is open.
  bool CloseTopmost();
  // Asks for the user's score when a feed shows a match finished that the last did not.
  void FetchScoreForNewResults(const TargetsDataModel& model);
  // A refresh once a feed has placed the fan: the screens follow it where they are.
  bool FollowsInPlace() const;
  void RefreshInPlace(const TargetsDataModel& model);
  void HandToResults(const TargetsDataModel& model);
  // A feed kept while the results were elsewhere reaches them when they are shown.
  void BringResultsUpToDate();

  MotmScreen currentScreenValue = MotmScreen::AllResult;
  bool configSeen = false;
  bool blackCoverLiftPending = false;
  int updatesInPlace = 0;
  // The results hold an older feed than currentTargetsDataModel (or none).
  bool resultsBehind = false;
  std::uint64_t backKeyFrame = 0;
  // The finished matches of the last feed, by target name.
  std::vector<std::string> finishedTargets;
};

}  // namespace touchline
