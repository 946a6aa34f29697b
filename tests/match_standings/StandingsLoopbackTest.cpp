// The leaderboard and the sharing popup against the reference server on loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/match_shell/ServedShellFixture.h"
#include "tests/match_standings/StandingsFixture.h"

namespace touchline::testing {
namespace {

class StandingsLoopbackTest : public ServedShellFixture<StandingsFixture> {
 protected:
  void SetUp() override {
    ServedShellFixture::SetUp();
    preferences->SetInt("tutorial_complete", 0);
  }
};

TEST_F(StandingsLoopbackTest, TheServersStandingsFillBothTablesAndAYesReachesItSigned) {
  StartScene();
  // The feed first: opening the leaderboard drops a feed still under way, and the tally is made
  // from it. Then live mode's own hiding of the popup, 1.25 s after the feed put it in live mode.
  ASSERT_TRUE(Await([&] {
    return Controller().currentTargetsDataModel && Group("blackLoading").Alpha() == 0.0f;
  }));
  Settle(CanvasController::LoadingFadeSeconds + 0.25);
  Controller().OnShowLeaderboardScreen();
  ASSERT_TRUE(Await([&] {
    const platform::Object& players = Find("playerscoreRowsParent");
    return UsersList().RowCount() > 0 && players.Child(0).ActiveSelf();
  }));
  Settle();

  Tap("settingsButton");
  Settle();
  Tap("yes");
  ASSERT_TRUE(Await([&] { return server->SharingChoice("fan@example.com") == true; }));
  EXPECT_EQ(preferences->GetInt("share_data", -1), 1);
}

}  // namespace
}  // namespace touchline::testing
