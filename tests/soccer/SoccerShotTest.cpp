// The soccer scene drawn headless: the keeper must show between the goal's posts. No server:
// the leaderboard keeps its sample rows (GL drivers run threads TSan cannot see into, so this
// binary stays out of the threaded suites).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "module/scenes/SceneCatalog.h"
#include "module/soccer/GoalKeeperMove.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Random.h"
#include "platform/storage/Stores.h"
#include "tests/renderer/RenderFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using platform::Color32;
using platform::Vector3;

class SoccerShotTest : public RenderFixture {
 protected:
  TempFolder storeFolder;

  void SetUp() override {
    RenderFixture::SetUp();
    std::string error;
    auto& stores = runtime.GetContext().Get<platform::Stores>();
    stores.preferences = platform::PreferenceStore::Open(storeFolder.Path(), &error);
    stores.saves = platform::SaveStore::Open(storeFolder.Path(), &error);
    ASSERT_TRUE(stores.preferences && stores.saves) << error;
    stores.preferences->SetString("vorn_id", "fan-01");
    runtime.GetContext().Get<platform::Random>().Seed(11);
    scenes::RegisterModuleScenes(runtime);
    runtime.LoadSceneNow(scenes::Soccer);
  }

  static Color32 At(const platform::Texture2D& picture, float x, float y) {
    return RenderFixture::At(picture, static_cast<int>(x), static_cast<int>(y));
  }
  // The keeper's gold kit: strong red and green, little blue.
  static bool IsKit(Color32 c) { return c.r > 120 && c.g > 80 && c.b < 60 && c.r > c.b + 90; }
  static bool IsWhite(Color32 c) { return c.r > 150 && c.g > 150 && c.b > 150; }

  Vector3 OnScreen(Vector3 world) {
    return platform::Camera::Main(runtime)->WorldToScreenPoint(world, runtime.GetScreen());
  }
};

TEST_F(SoccerShotTest, TheKeeperIsDrawnBetweenThePostsWhereverHeMoves) {
  Tick();
  auto* keeper = runtime.FindObject("GoalKeeper")->GetComponent<GoalKeeperMove>();
  ASSERT_NE(keeper, nullptr);
  for (int moment = 0; moment < 4; ++moment) {
    SCOPED_TRACE(moment);
    RunFor(0.7);
    const auto shot = Shot("soccer-" + std::to_string(moment));
    ASSERT_NE(shot, nullptr);

    // The goal's rect on screen: from the foot of the left post to the top of the right one.
    const platform::Object& goal = *runtime.FindObject("Goal");
    const Vector3 left = OnScreen(goal.Find("LeftPost")->GetTransform().Position());
    const Vector3 right = OnScreen(goal.Find("RightPost")->GetTransform().Position());
    const Vector3 foot = OnScreen(goal.GetTransform().Position());
    const Vector3 bar = OnScreen(goal.Find("Crossbar")->GetTransform().Position());
    ASSERT_LT(left.x, right.x);
    ASSERT_LT(foot.y, bar.y);
    EXPECT_TRUE(IsWhite(At(*shot, left.x, left.y))) << "left post";
    EXPECT_TRUE(IsWhite(At(*shot, right.x, right.y))) << "right post";

    // In the camera's band every pixel of the keeper's kit lies in the goal's rect.
    const platform::ViewportRect band =
        platform::Camera::Main(runtime)->PixelRect(runtime.GetScreen());
    int inside = 0, outside = 0;
    for (int y = static_cast<int>(band.y); y < static_cast<int>(band.y + band.height); ++y) {
      for (int x = 0; x < shot->Width(); ++x) {
        if (!IsKit(At(*shot, static_cast<float>(x), static_cast<float>(y)))) continue;
        const bool inGoal = x > left.x && x < right.x && y > foot.y && y < bar.y;
        (inGoal ? inside : outside) += 1;
      }
    }
    EXPECT_GT(inside, 1500);
    EXPECT_EQ(outside, 0);
    const Vector3 body =
        OnScreen(runtime.FindObject("GoalKeeper")->Find("Figure/Body")->GetTransform().Position());
    EXPECT_TRUE(IsKit(At(*shot, body.x, body.y))) << "the keeper's body at " << body.x;
  }
  EXPECT_GE(keeper->MovesStarted(), 3);
}

}  // namespace
}  // namespace touchline::testing
