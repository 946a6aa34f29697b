/*
 * Drives scene loading, kept objects, the singleton place and asset release through two small
 * registered scenes. LoadScene queues a change that the end of the next Tick carries out, while
 * LoadSceneNow acts at once between frames and is put off when called inside one. Each root name
 * belongs to one scene, so looking up menuRoot or gameRoot tells which scene is open.
 */
#include <gtest/gtest.h>

#include "platform/runtime/SingletonComponent.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

class Director : public platform::SingletonComponent<Director> {};

class SceneTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    runtime.RegisterScene(0, "menu", [](platform::Runtime& rt) {
      rt.CreateObject("menuRoot");
      // Both scenes make a director, so a load has to free the singleton place along with the old
      // holder before the new one can be found.
      rt.CreateObject("director").AddComponent<Director>();
    });
    runtime.RegisterScene(1, "game", [](platform::Runtime& rt) {
      rt.CreateObject("gameRoot");
      rt.CreateObject("director").AddComponent<Director>();
    });
  }
};

TEST_F(SceneTest, LoadReplacesOpenSceneAtFrameEnd) {
  runtime.LoadSceneNow(0);
  runtime.LoadScene(1);
  EXPECT_NE(runtime.FindObject("menuRoot"), nullptr) << "load waits for the end of the frame";
  Tick();
  EXPECT_EQ(runtime.FindObject("menuRoot"), nullptr);
  EXPECT_NE(runtime.FindObject("gameRoot"), nullptr);
  EXPECT_EQ(runtime.ActiveSceneIndex(), 1);
  EXPECT_EQ(runtime.ActiveSceneName(), "game");
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsWithTheirChildren) {
  runtime.LoadSceneNow(0);
  auto& keeper = runtime.CreateObject("keeper");
  runtime.CreateObject("keeperChild", &keeper);
  // Marking the parent is enough: the child is never marked, yet it must still be found after the
  // load.
  runtime.DontDestroyOnLoad(keeper);
  runtime.LoadScene(1);
  Tick();
  EXPECT_NE(runtime.FindObject("keeper"), nullptr);
  EXPECT_NE(runtime.FindObject("keeperChild"), nullptr);
  EXPECT_EQ(keeper.SceneIndex(), platform::KeptAcrossLoads);
}

TEST_F(SceneTest, SingletonIsRetakenAfterItsHoldersSceneIsGone) {
  runtime.LoadSceneNow(0);
  Director* first = Director::Instance(runtime);
  ASSERT_NE(first, nullptr);
  // A second one made while the first lives leaves the place unchanged.
  auto& extra = runtime.CreateObject("extra").AddComponent<Director>();
  EXPECT_EQ(Director::Instance(runtime), first);
  EXPECT_FALSE(extra.IsInstance());

  runtime.LoadScene(1);
  Tick();
  Director* second = Director::Instance(runtime);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(&second->GetObject(), runtime.FindObject("director"));
}

TEST_F(SceneTest, ImmediateLoadFromInsideAFrameWaitsForTheFrameEnd) {
  // Loading at once would free the objects the frame is still walking.
  struct Loader : platform::Component {
    // Points at a local of the test, because the loader itself is gone with scene 0 by the time
    // the result is read.
    bool* sawGameRoot = nullptr;
    void Update() override {
      GetRuntime().LoadSceneNow(1);
      *sawGameRoot = GetRuntime().FindObject("gameRoot") != nullptr;
    }
  };
  // Starts true, so the later false also proves that Update ran and wrote it.
  bool sawGameRoot = true;
  runtime.LoadSceneNow(0);
  runtime.CreateObject("loader").AddComponent<Loader>().sawGameRoot = &sawGameRoot;
  Tick();
  EXPECT_FALSE(sawGameRoot);
  EXPECT_EQ(runtime.ActiveSceneIndex(), 1);
  EXPECT_EQ(runtime.FindObject("loader"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
  runtime.LoadSceneNow(0);
  runtime.LoadScene(9);
  Tick();
  EXPECT_EQ(runtime.ActiveSceneIndex(), 0);
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "build index 9"));
}

TEST_F(SceneTest, QuitRequestIsSeenByTheHostLoop) {
  runtime.LoadSceneNow(0);
  EXPECT_FALSE(runtime.QuitRequested());
  runtime.RequestQuit();
  EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(SceneTest, ReleaseDropsOnlyUnreferencedAssets) {
  auto held = std::make_shared<platform::Asset>();
  runtime.GetAssets().Add(held);
  runtime.GetAssets().Add(std::make_shared<platform::Asset>());
  // The store shares held with the local pointer but is the sole owner of the second asset, so one
  // of the two goes.
  EXPECT_EQ(runtime.ReleaseUnreferencedAssets(), 1u);
  EXPECT_EQ(runtime.GetAssets().Count(), 1u);
}

TEST_F(SceneTest, FindObjectSkipsInactiveObjects) {
  runtime.LoadSceneNow(0);
  // Deactivating hides the object from lookup without destroying it, so a null result from
  // FindObject does not mean that the object is gone.
  runtime.FindObject("menuRoot")->SetActive(false);
  EXPECT_EQ(runtime.FindObject("menuRoot"), nullptr);
}

}  // namespace
}  // namespace touchline::testing
