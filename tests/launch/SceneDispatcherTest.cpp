/*
 * Runs the scene dispatcher against a real preference store and checks which scene it opens. A
 * test usually writes scene_id first, then calls Dispatcher(), which loads scene 0 with the
 * warning panel, error text and camera screen wired up, and then steps frames. Numbered scenes 1
 * to 9 record their index when built, so the tests read the outcome from that record, or from the
 * warning's opacity and text when no route matches. Further tests cover clean-up after face paint,
 * leaving the module, the camera permission screen and the module's real launch scene.
 */
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "module/launch/SceneDispatcher.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace touchline::testing {
namespace {

using Entry = SceneConfiguration;

class SceneDispatcherTest : public LaunchFixture {
 protected:
  // Scene indexes in the order they were built. Comparing the whole vector also catches a second
  // scene or a repeated opening.
  std::vector<int> opened;
  // Set while scene 0 is built and pointing at its components. The tests read both pointers only
  // before a numbered scene has opened.
  platform::CanvasGroup* warning = nullptr;
  platform::Text* errorLabel = nullptr;

  // A first scene with a dispatcher over `table`, and numbered empty scenes to open.
  SceneDispatcher& Dispatcher(std::vector<Entry> table) {
    for (int index = 1; index <= 9; ++index) {
      runtime.RegisterScene(index, "scene" + std::to_string(index),
                            [this, index](platform::Runtime& rt) {
                              opened.push_back(index);
                              rt.CreateObject("opened" + std::to_string(index));
                            });
    }
    SceneDispatcher* made = nullptr;
    // This builder captures the local `made` and `table` by reference and moves the table out, so
    // it is good for one load, within this call. The numbered builders run later and therefore
    // copy their index.
    runtime.RegisterScene(0, "first", [&](platform::Runtime& rt) {
      auto& panel = rt.CreateObject("WarningPanel");
      auto& group = panel.AddComponent<platform::CanvasGroup>();
      // Starts hidden, so an opacity of 1 later can only come from the dispatcher.
      group.SetAlpha(0);
      auto& text = rt.CreateObject("ErrorText", &panel).AddComponent<platform::Text>();
      auto& camera = rt.CreateObject("CameraErrorScreen");
      camera.SetActive(false);
      made = &rt.CreateObject("SceneDispatcher").AddComponent<SceneDispatcher>();
      made->WarningPanel = warning = &group;
      made->errorText = errorLabel = &text;
      made->errorScreen = &camera;
      made->sceneConfigurations = std::move(table);
    });
    // Runs the builder before returning, which is what makes `made` valid below. No frame has been
    // stepped yet, so a test can still act before the dispatcher's first one.
    runtime.LoadSceneNow(0);
    return *made;
  }
  // -1 is no real opacity, so a check fails plainly if scene 0 was never built.
  float WarningOpacity() const { return warning ? warning->Alpha() : -1; }
  std::string ErrorText() const { return errorLabel ? errorLabel->Value() : "(none)"; }
  // Frames until a scene opens, at most `limit`.
  int FramesUntilOpened(int limit = 400) {
    // The default limit is far above the 150 to 152 frames a countdown takes, so -1 means that no
    // scene is coming, not that it is late.
    for (int frame = 1; frame <= limit; ++frame) {
      Tick();
      if (!opened.empty()) return frame;
    }
    return -1;
  }
};

TEST_F(SceneDispatcherTest, OpensTheMatchingSceneAfterTheCountdown) {
  Preferences().SetInt("scene_id", 7);
  Dispatcher({{7, 3, false}});
  // Start and the first Update both step the countdown; the scene opens on the first step
  // after it went below zero, at the end of that frame.
  const int frames = FramesUntilOpened();
  EXPECT_GE(frames, 150);
  EXPECT_LE(frames, 152);
  EXPECT_EQ(opened, (std::vector<int>{3}));
  EXPECT_NE(runtime.FindObject("opened3"), nullptr);
}

struct RoutingCase {
  const char* name;
  std::optional<int> storedId;  // nothing: the key is missing
  // An entry is the id to match, the scene to open and the camera flag: {2, 5, true} opens scene 5
  // for id 2 and sets checkCameraPermission.
  std::vector<Entry> table;
  int expectedScene;  // -1: none opens and the warning shows
  bool expectedCameraFlag;
};

class Routing : public SceneDispatcherTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(Routing, PicksTheFirstMatchingEntryOrShowsTheWarning) {
  const RoutingCase& c = GetParam();
  if (c.storedId) Preferences().SetInt("scene_id", *c.storedId);
  SceneDispatcher& dispatcher = Dispatcher(c.table);
  // The dispatcher makes its choice in its first frame, so the flag is read after one step and
  // long before the countdown ends.
  Tick();
  EXPECT_EQ(dispatcher.checkCameraPermission, c.expectedCameraFlag);
  const int frames = FramesUntilOpened();
  if (c.expectedScene < 0) {
    EXPECT_EQ(frames, -1);
    EXPECT_FLOAT_EQ(WarningOpacity(), 1);
    EXPECT_EQ(ErrorText(), "Loading...");
  } else {
    EXPECT_EQ(opened, (std::vector<int>{c.expectedScene}));
  }
}

// With no key stored the lookup behaves as id -1: it misses {1, 3, true} but matches {-1, 4,
// true}. The duplicate rows differ in both scene and flag, so taking the second would give 6 and
// false instead of 5 and true. The names become test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Routing,
    ::testing::Values(
        RoutingCase{"missingKeyHasNoEntry", std::nullopt, {{1, 3, true}}, -1, false},
        RoutingCase{"missingKeyMatchesMinusOne", std::nullopt, {{-1, 4, true}}, 4, true},
        RoutingCase{"idWithoutEntry", 9, {{1, 3, false}, {2, 4, false}}, -1, false},
        RoutingCase{"duplicateIdsFirstWins", 2, {{2, 5, true}, {2, 6, false}}, 5, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SceneDispatcherTest, ChangeOfIdDuringCountdownMovesToTheNewEntryWithItsOwnTime) {
  Preferences().SetInt("scene_id", 1);
  SceneDispatcher& dispatcher = Dispatcher({{1, 3, false}, {2, 4, false}});
  RunFor(1.0);
  ASSERT_TRUE(opened.empty());
  dispatcher.LoadScene(2);
  // The second entry has its full countdown left.
  RunFor(2.0);
  // By now 3.0 seconds have passed in all. A countdown carried over from the first entry would
  // have ended, since a full one takes less than 2.6.
  EXPECT_TRUE(opened.empty());
  RunFor(0.6);
  EXPECT_EQ(opened, (std::vector<int>{4}));
}

TEST_F(SceneDispatcherTest, IdWrittenLaterIsPickedUpWithoutARestart) {
  Dispatcher({{5, 6, false}});
  RunFor(1.0);
  EXPECT_FLOAT_EQ(WarningOpacity(), 1);
  Preferences().SetInt("scene_id", 5);
  // Scene 0 is not loaded again; the running dispatcher has to notice the new id itself.
  EXPECT_GT(FramesUntilOpened(), 0);
  EXPECT_EQ(opened, (std::vector<int>{6}));
}

TEST_F(SceneDispatcherTest, AnIdTheHostWritesFromItsOwnConnectionRescuesTheLoadingScreen) {
  Preferences().SetInt("scene_id", 9);
  Dispatcher({{5, 6, false}, {2, 4, false}});
  RunFor(1.0);
  EXPECT_EQ(ErrorText(), "Loading...");
  std::vector<std::string> warnings;
  for (const auto& line : logged.Lines()) {
    if (line.level == platform::Log::Level::Warning) warnings.push_back(line.message);
  }
  // Comparing the full list means that one extra warning from any source during that second fails
  // the test.
  EXPECT_EQ(warnings, std::vector<std::string>{"[SceneDispatcher] no route for scene_id 9 "
                                               "(routes: 5, 2); waiting for the host to write one"})
      << "one warning, not one a frame";

  // The host's process has a connection of its own to the same file.
  std::string error;
  // The runtime's own store stays open, so the new id can reach the dispatcher only through the
  // file.
  auto host = platform::PreferenceStore::Open(folder.Path(), &error);
  ASSERT_NE(host, nullptr) << error;
  ASSERT_TRUE(host->SetInt("scene_id", 5));
  const int frames = FramesUntilOpened();
  // Counted from the host's write: the second already spent waiting does not shorten the
  // countdown.
  EXPECT_GE(frames, 150) << "read at once, then the entry's own countdown";
  EXPECT_LE(frames, 152);
  EXPECT_EQ(opened, (std::vector<int>{6}));
}

class FacePaintCleanUp : public SceneDispatcherTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FacePaintCleanUp, ResetsTheFlagAndRemovesWhatTheExperienceKept) {
  const bool objectsAlive = GetParam();
  if (objectsAlive) {
    for (const char* name : {"GameManager", "AssetBundleManager"}) {
      // Kept across the load of scene 0, so that their absence afterwards is the dispatcher's
      // doing.
      runtime.DontDestroyOnLoad(runtime.CreateObject(name));
    }
  }
  Preferences().SetInt("from_lumo", 1);
  Dispatcher({});
  Tick();
  // The default is 0, so reading -1 proves that the flag was rewritten and not just missing.
  EXPECT_EQ(Preferences().GetInt("from_lumo", 0), -1);
  EXPECT_EQ(runtime.FindObject("GameManager"), nullptr);
  EXPECT_EQ(runtime.FindObject("AssetBundleManager"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutObjects, FacePaintCleanUp, ::testing::Bool());

TEST_F(SceneDispatcherTest, FacePaintCleanUpAlsoFindsSwitchedOffObjects) {
  for (const char* name : {"GameManager", "AssetBundleManager"}) {
    platform::Object& kept = runtime.CreateObject(name);
    runtime.DontDestroyOnLoad(kept);
    kept.SetActive(false);
  }
  Preferences().SetInt("from_lumo", 1);
  Dispatcher({});
  Tick();
  // Walks the root objects, so the result does not depend on whether FindObject sees switched-off
  // ones.
  for (const platform::Object* root : runtime.RootObjects()) {
    EXPECT_NE(root->Name(), "GameManager");
    EXPECT_NE(root->Name(), "AssetBundleManager");
  }
}

TEST_F(SceneDispatcherTest, KeptObjectsStayWhenNotComingBackFromFacePaint) {
  runtime.DontDestroyOnLoad(runtime.CreateObject("GameManager"));
  Dispatcher({});
  Tick();
  EXPECT_NE(runtime.FindObject("GameManager"), nullptr);
  // Still the default: without the flag set, nothing writes -1 either.
  EXPECT_EQ(Preferences().GetInt("from_lumo", 0), 0);
}

TEST_F(SceneDispatcherTest, BackReleasesUnreferencedAssetsAndQuitsToTheHost) {
  SceneDispatcher& dispatcher = Dispatcher({});
  // The test keeps no pointer to the asset, so nothing here holds it when Back() runs.
  runtime.GetAssets().Add(std::make_shared<platform::Asset>());
  dispatcher.Back();
  EXPECT_EQ(runtime.GetAssets().Count(), 0u);
  EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(SceneDispatcherTest, PermissionErrorShowsAndHidesTheCameraScreen) {
  SceneDispatcher& dispatcher = Dispatcher({});
  platform::Object& camera = *dispatcher.errorScreen;
  dispatcher.OnPermissionError(true);
  EXPECT_TRUE(camera.ActiveSelf());
  EXPECT_EQ(ErrorText(), SceneDispatcher::CameraPermissionText);
  dispatcher.OnPermissionError(false);
  EXPECT_FALSE(camera.ActiveSelf());
}

TEST_F(SceneDispatcherTest, ModuleLaunchSceneRoutesTheStandardTable) {
  // The routes must be in the context before the launch scene is loaded, as this test builds no
  // table of its own.
  runtime.GetContext().Get<Settings>().routes = Settings::StandardRoutes();
  scenes::RegisterModuleScenes(runtime);
  Preferences().SetInt("scene_id", Settings::StandardRoutes().front().sceneId);
  runtime.LoadSceneNow(scenes::Launch);
  ASSERT_NE(runtime.FindObject("WarningPanel"), nullptr);
  ASSERT_NE(runtime.FindObject("ErrorText"), nullptr);
  // Longer than the full countdown, which ends within 2.6 seconds.
  RunFor(3.0);
  EXPECT_EQ(runtime.ActiveSceneIndex(), scenes::MatchGame);
}

}  // namespace
}  // namespace touchline::testing
