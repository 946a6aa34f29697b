// The leaderboard as the renderer draws it: the blur over the users' tab, and the rows under it.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/RectTransform.h"
#include "tests/match_standings/StandingsFixture.h"
#include "tests/renderer/RenderFixture.h"

namespace touchline::testing {
namespace {

constexpr platform::Color32 PanelPixel{0x13, 0x2C, 0x52, 255};
constexpr platform::Color32 NavyPixel{0x0B, 0x1F, 0x3A, 255};
constexpr platform::Color32 GoldPixel{0xF2, 0xB7, 0x05, 255};

class LeaderboardShotTest : public DrawnFixture<StandingsFixture> {
 protected:
  // The users' tab with a dozen users, the requester third, under the given sharing choice.
  void ShowUsers(int shareData) {
    preferences->SetInt("share_data", shareData);
    LeaderboardModel model = Users(12, 2);
    for (users& user : model.scores.front().users) user.userName = "Supporter " + user.userName;
    UsersArrive(model);
    Tap("motmTab");
    Tap("userscoresTab");
    Settle();
  }
  int Ink(const platform::Texture2D& picture, const std::string& name, platform::Color32 ground,
          float fromBottom = 0, float share = 1) {
    const auto c = Get<platform::RectTransform>(name).WorldCorners();
    const float height = c[2].y - c[0].y;
    return InkIn(picture, static_cast<int>(c[0].x), static_cast<int>(c[0].y + fromBottom),
                 static_cast<int>(c[2].x - c[0].x), static_cast<int>(height * share), ground);
  }
};

TEST_F(LeaderboardShotTest, TheBlurHidesTheUsersRowsAndLeavesTheSettingsButtonInView) {
  OpenLeaderboard();
  ShowUsers(1);
  auto open = Shot("leaderboard-users");
  ASSERT_NE(open, nullptr);
  ShowUsers(0);
  auto blurred = Shot("leaderboard-users-blurred");
  ASSERT_NE(blurred, nullptr);

  // The lowest third of the list, below the blur's lock, heading and hint: names and points on
  // the open table, nothing under the blur.
  const int openInk = Ink(*open, "scroll", PanelPixel, 20, 1.0f / 3);
  const int blurredInk = Ink(*blurred, "scroll", PanelPixel, 20, 1.0f / 3);
  EXPECT_GT(openInk, 20000);
  EXPECT_LT(blurredInk, openInk / 100) << blurredInk << " of " << openInk;

  // The gear stays drawn over the caption row, and the users' half of the tab bar is gold.
  EXPECT_GT(Ink(*blurred, "settingsButton", NavyPixel), 800);
  const auto tab = Get<platform::RectTransform>("userscoresTab").WorldCorners();
  const platform::Color32 selected =
      At(*blurred, static_cast<int>((tab[0].x + tab[2].x) / 2), static_cast<int>(tab[0].y + 10));
  EXPECT_NEAR(selected.r, GoldPixel.r, 8);
  EXPECT_NEAR(selected.g, GoldPixel.g, 8);
}

}  // namespace
}  // namespace touchline::testing
