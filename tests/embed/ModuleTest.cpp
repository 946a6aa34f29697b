/*
 * Drives the embedded module the way a host does: open it, start it with settings and perhaps a
 * preference store, run frames, and watch for it to quit. The fixture supplies a temporary data
 * folder, a virtual clock and a quit counter, so time moves only when a test advances it. A failed
 * open gives null and a failed start gives false, both with a reason in the error text.
 */
#include "module/embed/Module.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "module/embed/PreferenceKeys.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

// Settings a start accepts; nothing is fetched from them in these tests.
Settings Usable() {
  Settings settings = Settings::ForServerRoot("http://127.0.0.1:9");
  // The secrets need the right length to pass the start's check; their content plays no part in
  // these tests.
  settings.gameServerSecret = std::string(Settings::SecretLength, 'g');
  settings.seasonServerSecret = std::string(Settings::SecretLength, 's');
  return settings;
}

class ModuleTest : public ::testing::Test {
 protected:
  // Hands back null after recording a failure, because a fatal assertion cannot be used in a
  // function that returns a value. Callers therefore assert on the result before using it.
  std::unique_ptr<Module> Open() {
    ModuleOptions options;
    // The test does not create this subfolder, so its existence later shows that the module wrote
    // something.
    options.dataFolder = folder.Path() / "data";
    // The module gets a pointer to the fixture's clock, which outlives it because modules are
    // locals of the tests.
    options.clock = &clock;
    options.log = [](platform::Log::Level, std::string_view) {};
    options.onQuit = [this] { ++quits; };
    std::string error;
    auto module = Module::Open(std::move(options), &error);
    EXPECT_NE(module, nullptr) << error;
    return module;
  }
  void Frames(Module& module, int count) {
    for (int i = 0; i < count; ++i) {
      // The clock moves before the frame, so each frame sees a sixtieth of a second pass.
      clock.Advance(1.0 / 60);
      module.RunFrame();
    }
  }

  TempFolder folder;
  platform::VirtualClock clock;
  int quits = 0;
};

TEST_F(ModuleTest, TheBackKeyAndTheBackButtonQuitBackToTheHostOnce) {
  struct Case {
    const char* name;
    std::function<void(Module&)> press;
  };
  const Case cases[] = {
      {"back key",
       [](Module& m) {
         m.KeyDown(platform::KeyCode::Escape);
         m.KeyUp(platform::KeyCode::Escape);
       }},
      // The launch scene's Back button, at the bottom centre of the 1080 x 1920 screen.
      {"tap on Back",
       [](Module& m) {
         m.PointerDown(540, 180);
         m.PointerUp(540, 180);
       }},
  };
  for (const Case& c : cases) {
    quits = 0;
    auto module = Open();
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(module->RunFrame()) << c.name << ": no frame runs before the start";
    std::string error;
    ASSERT_TRUE(module->Start(Usable(), nullptr, &error)) << error;
    // A few frames let the first scene come up before the key or tap arrives.
    Frames(*module, 3);
    EXPECT_FALSE(module->Quit()) << c.name;
    c.press(*module);
    Frames(*module, 3);
    EXPECT_TRUE(module->Quit()) << c.name;
    EXPECT_EQ(quits, 1) << c.name;
    // Running on after the quit must neither do a frame nor call the host a second time.
    EXPECT_FALSE(module->RunFrame()) << c.name;
    EXPECT_EQ(quits, 1) << c.name;
  }
}

TEST_F(ModuleTest, AStartThatIsRefusedWritesNothing) {
  Settings shortSecret = Usable();
  shortSecret.gameServerSecret = "short";
  Settings lostRoute = Usable();
  // The settings are otherwise usable; the added route points to build index 42, for which no
  // scene exists, so the start has to compare routes with the registered scenes.
  lostRoute.routes.push_back({"elsewhere", 9, 42, false});
  for (const auto& [settings, expected] :
       {std::pair{shortSecret, "settings: "}, {lostRoute, "opens build index 42"}}) {
    auto module = Open();
    ASSERT_NE(module, nullptr);
    std::string error;
    EXPECT_FALSE(module->Start(settings, nullptr, &error));
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    // The refusal comes before the data folder is made, so a host can correct its settings and
    // find no traces.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data")) << error;
  }
  auto module = Open();
  // The route check can be asked for without a start; nullopt means that there is nothing to
  // object to.
  EXPECT_NE(module->CheckRoutes(lostRoute), std::nullopt);
  EXPECT_EQ(module->CheckRoutes(Usable()), std::nullopt);
}

TEST_F(ModuleTest, TheHostsPreferenceStoreIsTheOneTheModuleReads) {
  std::string error;
  std::shared_ptr<platform::PreferenceStore> preferences =
      platform::PreferenceStore::Open(folder.Path() / "host", &error);
  ASSERT_NE(preferences, nullptr) << error;
  const Settings settings = Usable();
  // Written to the host's store before the start. The module can reach the match scene only by
  // reading this same store.
  preferences->SetInt(PreferenceKeys::SceneId, settings.RouteNamed("match")->sceneId);
  auto module = Open();
  ASSERT_TRUE(module->Start(settings, preferences, &error)) << error;
  // The dispatcher counts down, then opens the experience the host asked for.
  Frames(*module, 200);
  // 200 frames at 1/60 second are about 3.3 seconds, enough for the countdown to finish.
  EXPECT_EQ(module->Runtime().ActiveSceneName(), "MatchGame");
  EXPECT_FALSE(
      std::filesystem::exists(folder.Path() / "data" / platform::PreferenceStore::FileName))
      << "the host's store is used, not one of the module's own";
}

TEST_F(ModuleTest, ArtThatDoesNotLoadFailsTheOpen) {
  // Built by hand because the fixture's Open records a failure when it gets null, which is the
  // expected result here.
  ModuleOptions options;
  options.artFolder = folder.Path() / "missing";
  options.log = [](platform::Log::Level, std::string_view) {};
  std::string error;
  EXPECT_EQ(Module::Open(std::move(options), &error), nullptr);
  EXPECT_NE(error.find("art: "), std::string::npos) << error;
}

}  // namespace
}  // namespace touchline::testing
