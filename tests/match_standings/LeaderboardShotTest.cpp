// The leaderboard as the renderer draws it: the blur over the users' tab, and the rows under it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "module/common/Settings.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/ui/CanvasController.h"
#include "module/match/ui/LeaderboardScreen.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/storage/Stores.h"
#include "platform/ui/RectTransform.h"
#include "tests/renderer/RenderFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

class LeaderboardShotTest : public RenderFixture {
 protected:
  TempFolder folder;

  void SetUp() override {
    RenderFixture::SetUp();
    std::string error;
    auto& stores = runtime.GetContext().Get<platform::Stores>();
    stores.preferences = platform::PreferenceStore::Open(folder.Path(), &error);
    stores.saves = platform::SaveStore::Open(folder.Path(), &error);
    ASSERT_TRUE(stores.preferences && stores.saves) << error;
    stores.preferences->SetString("username", "Fan");
    stores.preferences->SetString("email", "fan@example.com");
    stores.preferences->SetString("vorn_id", "vorn-1");
    stores.preferences->SetInt("tutorial_complete", 0);
    scenes::RegisterModuleScenes(runtime);
    runtime.LoadSceneNow(scenes::MatchGame);
    Tick();
    // No server: the configuration as the dispatcher would announce it lifts the black cover.
    Config& config = *Config::Instance(runtime);
    config.ConfigModel = ConfigModel{};
    config.ConfigReady.Raise();
    RunFor(1.5);
  }

  CanvasController& Controller() { return *CanvasController::Instance(runtime); }
  LeaderboardScreen& Screen() { return *Controller().leaderboardScreen.Get(); }

  void ShowUsers(int shareData) {
    runtime.GetContext().Get<platform::Stores>().preferences->SetInt("share_data", shareData);
    Controller().OnShowLeaderboardScreen();
    LeaderboardModel model;
    model.scores.emplace_back();
    for (int i = 0; i < 12; ++i) {
      users user;
      user.userName = "Supporter Number " + std::to_string(i + 1);
      user.bold = i == 2;
      user.score.score = 40 - 2 * i;
      model.scores.front().users.push_back(user);
    }
    Controller().OnLeaderboardModelReceived(model);
    Screen().OnClickUserScore();
    RunFor(0.6);
  }

  // The screen rect of a scene object, in whole pixels.
  struct Box {
    int x, y, w, h;
  };
  Box BoxOf(const std::string& name) {
    platform::Object* object = runtime.FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    if (object == nullptr) return {0, 0, 1, 1};
    const auto c = object->GetComponent<platform::RectTransform>()->WorldCorners();
    return {static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x - c[0].x),
            static_cast<int>(c[2].y - c[0].y)};
  }
};

constexpr platform::Color32 PanelColour{0x13, 0x2C, 0x52, 0xff};
constexpr platform::Color32 Gold{0xF2, 0xB7, 0x05, 0xff};
constexpr platform::Color32 Navy{0x0B, 0x1F, 0x3A, 0xff};

TEST_F(LeaderboardShotTest, TheBlurHidesTheUsersRowsAndLeavesTheSettingsButtonInView) {
  ShowUsers(1);
  auto open = Shot("leaderboard-users");
  ASSERT_NE(open, nullptr);
  ShowUsers(0);
  auto blurred = Shot("leaderboard-users-blurred");
  ASSERT_NE(blurred, nullptr);

  // The lowest third of the list, below the blur's lock, heading and hint: names and points on
  // the open table, nothing under the blur.
  const Box list = BoxOf("scroll");
  const int y = list.y + 20, h = list.h / 3;
  const int openInk = InkIn(*open, list.x, y, list.w, h, PanelColour);
  const int blurredInk = InkIn(*blurred, list.x, y, list.w, h, PanelColour);
  EXPECT_GT(openInk, 20000);
  EXPECT_LT(blurredInk, openInk / 100) << blurredInk << " of " << openInk;

  // The gear stays drawn over the caption row, and the users' half of the tab bar is gold.
  const Box gear = BoxOf("settingsButton");
  EXPECT_GT(InkIn(*blurred, gear.x, gear.y, gear.w, gear.h, Navy), 800);
  const Box tabs = BoxOf("userscoresTab");
  const platform::Color32 selected = At(*blurred, tabs.x + tabs.w / 2, tabs.y + 10);
  EXPECT_NEAR(selected.r, Gold.r, 8);
  EXPECT_NEAR(selected.g, Gold.g, 8);
}

}  // namespace
}  // namespace touchline::testing
