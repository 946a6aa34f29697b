// The match game's scene against the reference server on loopback: real configuration, feed
// and pictures, and the server's faults for the two ways a start could get stuck.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "module/match/data/DataFetcher.h"
#include "platform/net/HttpClient.h"
#include "server/ReferenceServer.h"
#include "tests/match_shell/ServedShellFixture.h"
#include "tests/match_shell/ShellFixture.h"

namespace touchline::testing {
namespace {

using S = MotmScreen;

class ShellLoopbackTest : public ServedShellFixture<ShellFixture> {
 protected:
  // Ends this visit of the match game and starts the module again: fresh run-wide state, the
  // same stores.
  void Restart() {
    runtime.LoadSceneNow(scenes::OutsideModule);
    Tick();
    runtime.GetContext().Clear();
    StartScene();
  }

  int Served(std::string_view prefix) const {
    EXPECT_TRUE(server->AwaitLoggedRequests());
    int count = 0;
    for (const auto& line : serverLines.Lines()) count += line.message.starts_with(prefix) ? 1 : 0;
    return count;
  }
  bool CoverLifted() { return Group("blackLoading").Alpha() == 0.0f; }
};

TEST_F(ShellLoopbackTest, FirstRunOpensTheMatchInProgressWithTheInstructionsAndItsPictures) {
  StartScene();
  ASSERT_TRUE(Await([&] { return Controller().IsGameLive && CoverLifted(); }));
  Settle();
  EXPECT_EQ(Controller().CurrentScreen(), S::Voting);
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Voting, S::Instruction}));
  EXPECT_FALSE(Voting().targetName.empty());
  EXPECT_EQ(preferences->GetString("current_game"), Voting().targetName);

  // The two sponsors and the two prizes make the start-up set; each is asked for once, also
  // after a second configuration.
  ASSERT_TRUE(Await([&] { return logged.Contains("Downloaded All Images"); }));
  Config::Instance(runtime)->ConfigReady.Raise();
  RunFor(1);
  EXPECT_EQ(Served("GET /files/img/sponsor.png "), 1);
  EXPECT_EQ(Served("GET /files/img/sponsor-instructions.png "), 1);
  EXPECT_EQ(Served("GET /files/img/prize-grand.png "), 1);
}

TEST_F(ShellLoopbackTest, LeaderboardOpenedBeforeTheConfigurationStillLetsTheCoverLift) {
  server->SetFault("/files/config.json",
                   server::Fault{server::FaultKind::Delay, 503, std::chrono::milliseconds(500)});
  StartScene();
  Controller().OnShowLeaderboardScreen();  // asks the fetcher for the leaderboard
  Tick();
  EXPECT_FALSE(CoverLifted());
  ASSERT_TRUE(Await([&] { return CoverLifted(); }));
  EXPECT_TRUE(Config::Instance(runtime)->ConfigModel.has_value());
}

TEST_F(ShellLoopbackTest, JunkFeedDoesNotKeepTheNextStartWithoutNetworkOnLoading) {
  preferences->SetInt("tutorial_complete", 0);
  StartScene();
  ASSERT_TRUE(Await([&] { return Controller().IsGameLive; }));

  server->SetFault("/files/targets.json", server::Fault{server::FaultKind::Malformed});
  Restart();
  ASSERT_TRUE(Await([&] { return logged.Contains("the targets feed is not a document"); }));

  // The feed is unreachable now; the saved one still opens the match in progress.
  server->SetFault("/files/targets.json", server::Fault{server::FaultKind::Status, 503});
  Restart();
  ASSERT_TRUE(Await([&] { return Controller().IsGameLive && CoverLifted(); }));
  Settle();
  EXPECT_EQ(Controller().CurrentScreen(), S::Voting);
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Voting}));
}

}  // namespace
}  // namespace touchline::testing
