#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "module/common/Settings.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/scene/MatchGameScene.h"
#include "module/match/ui/AllResultScreen.h"
#include "module/match/ui/CanvasController.h"
#include "module/match/ui/HeadlineArea.h"
#include "module/match/ui/InstructionScreen.h"
#include "module/match/ui/LeaderboardScreen.h"
#include "module/match/ui/PrefrencesPopUpScreen.h"
#include "module/match/ui/RewardsScreen.h"
#include "module/match/ui/VotingScreen.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/runtime/Input.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {

// Where a target of a test feed stands against the fixed "now".
enum class MatchState { Finished, Live, Upcoming };

// Screens and modes a test starts from, each reached as a person would get there.
enum class From {
  PostResults,
  PostVoting,
  PostLeaderboard,
  PostRewards,
  Instruction,
  LiveVoting,
  LiveResults
};

// The match game's scene as the program builds it, over stores in a temporary folder and a
// fixed wall clock, with no server: the configuration request fails, so tests hand the
// configuration and the documents in themselves. Taps go through the runtime's input and
// pointer routing, by object name, as a script's `tap NAME` does.
class ShellFixture : public RuntimeFixture {
 protected:
  static constexpr double Now = 1'750'000'000;  // a fixed Unix time, whole seconds
  static constexpr const char* SponsorLink = "https://club.example/sponsor";
  // Pictures nobody serves: a closed port on loopback refuses at once.
  static constexpr const char* NoServer = "http://127.0.0.1:1/";

  TempFolder folder;
  std::shared_ptr<platform::PreferenceStore> preferences;
  std::shared_ptr<platform::SaveStore> saves;
  Settings settings;

  void SetUp() override {
    std::string error;
    preferences = platform::PreferenceStore::Open(folder.Path() / "stores", &error);
    saves = platform::SaveStore::Open(folder.Path() / "stores", &error);
    ASSERT_TRUE(preferences && saves) << error;
    preferences->SetString("username", "Fan");
    preferences->SetString("email", "fan@example.com");
    preferences->SetString("vorn_id", "vorn-1");
    settings.sponsorLinkUrl = SponsorLink;
    runtime.GetWallClock().SetFixed(Now);
  }

  void TearDown() override {
    if (HasFailure()) {
      for (const auto& line : logged.Lines()) std::cerr << "  log: " << line.message << "\n";
    }
    RuntimeFixture::TearDown();
  }

  // Builds the scene and runs its first frame: the controller has started, post mode.
  void StartScene(int scene = scenes::MatchGame) {
    runtime.GetContext().Get<platform::Stores>() = platform::Stores{preferences, saves};
    runtime.GetContext().Get<Settings>() = settings;
    scenes::RegisterModuleScenes(runtime);
    runtime.LoadSceneNow(scene);
    Tick();
  }

  CanvasController& Controller() { return *CanvasController::Instance(runtime); }
  HeadlineArea& Header() { return Get<HeadlineArea>("headlineArea"); }
  AllResultScreen& Results() { return Get<AllResultScreen>("allresultScreen"); }
  VotingScreen& Voting() { return Get<VotingScreen>("votingScreen"); }
  InstructionScreen& Instruction() { return Get<InstructionScreen>("instructionScreen"); }
  platform::CanvasGroup& Group(const std::string& name) { return Get<platform::CanvasGroup>(name); }

  // The first component T on an object of that name (names repeat: the leaderboard's loading
  // notice and the start-up cover are both "loading").
  template <class T>
  T& Get(const std::string& name) {
    for (platform::Object* root : runtime.RootObjects()) {
      if (T* found = FindIn<T>(*root, name)) return *found;
    }
    ADD_FAILURE() << "no " << name;
    std::abort();
  }

  // A UI object by name, active or not.
  platform::Object& Find(const std::string& name) {
    return Get<platform::RectTransform>(name).GetObject();
  }

  // The configuration arrives as the dispatcher would announce it.
  void ConfigArrives() {
    Config& config = *Config::Instance(runtime);
    ConfigModel model;
    model.tarnsPredictor.sponsorImage = std::string(NoServer) + "sponsor.png";
    model.tarnsPredictor.sponsorImageInstructions = std::string(NoServer) + "instructions.png";
    model.tarnsPredictor.rewardsGrandPrize = std::string(NoServer) + "grand.png";
    model.tarnsPredictor.rewardsRegularPrize = std::string(NoServer) + "regular.png";
    model.tarnsPredictor.totalNumberOfImages = 4;
    config.ConfigModel = model;
    config.ConfigReady.Raise();
  }

  static targets Match(const std::string& name, MatchState state) {
    targets target;
    target.targetName = name;
    target.metaData.title = "Title of " + name;
    const double start = state == MatchState::Upcoming ? Now + 3600
                         : state == MatchState::Live   ? Now - 600
                                                       : Now - 86400;
    target.startTime = start * 1000;
    target.endTime = (start + 7200) * 1000;
    for (int i = 0; i < 3; ++i) {
      responses answer;
      answer.response = name + "-r" + std::to_string(i);
      answer.metaData.playerName = "Player " + std::to_string(i);
      answer.metaData.playerEnabled = true;
      target.responses.push_back(answer);
    }
    return target;
  }
  static TargetsDataModel Feed(std::vector<targets> matches) {
    TargetsDataModel feed;
    feed.targets = std::move(matches);
    return feed;
  }
  void FeedArrives(const TargetsDataModel& feed) {
    DataDispatcher::Instance(runtime)->TargetDataModelReceived.Raise(feed);
  }

  // Post mode on the results home, covers gone, the tutorial already seen.
  void ReachPostMode() {
    preferences->SetInt("tutorial_complete", 0);
    StartScene();
    ConfigArrives();
    FeedArrives(Feed({Match("m1", MatchState::Finished), Match("m2", MatchState::Finished)}));
    Settle(1.5);
  }
  // Live mode on the voting screen of "live", covers gone, the tutorial already seen.
  void ReachLiveMode() {
    preferences->SetInt("tutorial_complete", 0);
    StartScene();
    ConfigArrives();
    FeedArrives(Feed({Match("m1", MatchState::Finished), Match("live", MatchState::Live)}));
    Settle(1.5);
  }

  // Lets fades end.
  void Settle(double seconds = 0.6) { RunFor(seconds); }

  // The menu closes itself 3 s after opening; it covers the right tab while open.
  void TapMenuAndLetItClose(const std::string& entry) {
    TapMenu(entry);
    Settle(3.5);
  }

  void Reach(From from) {
    switch (from) {
      case From::PostResults:
        ReachPostMode();
        break;
      case From::PostVoting:
        ReachPostMode();
        Tap("leftTab");
        break;
      case From::PostLeaderboard:
        ReachPostMode();
        Tap("rightTab");
        break;
      case From::PostRewards:
        ReachPostMode();
        TapMenuAndLetItClose("rewards");
        break;
      case From::Instruction:
        // Only the controller's own request makes the instructions the current screen.
        ReachPostMode();
        Controller().OnShowInstructionScreen();
        break;
      case From::LiveVoting:
        ReachLiveMode();
        break;
      case From::LiveResults:
        ReachLiveMode();
        TapMenuAndLetItClose("allResults");
        break;
    }
    Settle();
  }

  // Taps the centre of an active object, through the pointer routing.
  void Tap(const std::string& name) {
    platform::Object* target = runtime.FindObject(name);
    auto* rect = target != nullptr ? target->GetComponent<platform::RectTransform>() : nullptr;
    ASSERT_NE(rect, nullptr) << "no active UI object named " << name;
    const auto corners = rect->WorldCorners();
    const platform::Vector2 centre{(corners[0].x + corners[2].x) / 2,
                                   (corners[0].y + corners[2].y) / 2};
    runtime.GetInput().PointerDownAt(centre);
    runtime.GetInput().PointerUpAt(centre);
    Tick();
  }
  // A key pressed in one frame and let go in the next, each frame long enough for a physics step.
  void Press(platform::KeyCode key) {
    runtime.GetInput().PressKey(key);
    Tick(0.03);
    runtime.GetInput().ReleaseKey(key);
    Tick(0.03);
  }
  // Opens the menu and taps one of its entries.
  void TapMenu(const std::string& entry) {
    if (!Header().isMenuOpen) Tap("menuButton");
    Tap(entry);
  }

  // The five screens that show (opacity 1) once fades have ended.
  std::set<MotmScreen> ShownScreens() {
    const std::pair<const char*, MotmScreen> screens[] = {
        {"instructionScreen", MotmScreen::Instruction},
        {"votingScreen", MotmScreen::Voting},
        {"allresultScreen", MotmScreen::AllResult},
        {"leaderboardScreen", MotmScreen::Leaderboard},
        {"rewardsScreen", MotmScreen::Rewards}};
    std::set<MotmScreen> shown;
    for (const auto& [name, screen] : screens) {
      if (Group(name).Alpha() > 0.99f) shown.insert(screen);
    }
    return shown;
  }

 private:
  template <class T>
  static T* FindIn(platform::Object& object, const std::string& name) {
    if (object.Name() == name && !object.IsDestroyed()) {
      if (T* component = object.GetComponent<T>()) return component;
    }
    for (platform::Object* child : object.Children()) {
      if (T* found = FindIn<T>(*child, name)) return found;
    }
    return nullptr;
  }
};

}  // namespace touchline::testing
