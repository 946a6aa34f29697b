#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "server/LiveDemo.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/PostgresCluster.h"

namespace touchline::server::testing {
namespace {

class LiveDemoTest : public ServerTest {
 public:
  void SetUp() override {
    ServerTest::SetUp();
    match = LiveTarget()["targetName"];
    ServerOptions options = BaseOptions();
    options.liveDemo = true;
    Restart(options);
    seeded = TotalVotes(Match(Feed()));
  }

  double NowMs() const { return clock.UnixSeconds() * 1000.0; }

  nlohmann::json Match(const nlohmann::json& feed) const {
    for (const nlohmann::json& t : feed["targets"]) {
      if (t["targetName"] == match) return t;
    }
    return {};
  }

  static int TotalVotes(const nlohmann::json& target) {
    int total = 0;
    for (const nlohmann::json& r : target["responses"]) total += r["votes"].get<int>();
    return total;
  }

  // The demo plays on a thread of its own: the feed is asked again until `holds`, for a while.
  bool FeedShows(const std::function<bool(const nlohmann::json& match)>& holds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
      if (holds(Match(Feed()))) return true;
      std::this_thread::yield();
    }
    return false;
  }

  bool InProgress(const nlohmann::json& target) const {
    return target["startTime"].get<double>() <= NowMs() && NowMs() < target["endTime"];
  }

  std::string match;
  int seeded = 0;
};

TEST_F(LiveDemoTest, TheMatchKicksOffFansVoteAndItEndsWithTheirFavouriteScoring) {
  const nlohmann::json before = Match(Feed());
  ASSERT_EQ(before["startTime"].get<double>(), (Now + 60) * 1000.0) << "a minute to kick-off";

  clock.AdvanceFixed(61);
  // Kicked off, and the votes due in its first second are in.
  ASSERT_TRUE(FeedShows(
      [&](const nlohmann::json& m) { return InProgress(m) && TotalVotes(m) == seeded + 2; }));

  clock.AdvanceFixed(10);
  ASSERT_TRUE(FeedShows([&](const nlohmann::json& m) { return TotalVotes(m) == seeded + 22; }));

  clock.AdvanceFixed(240);
  ASSERT_TRUE(FeedShows([&](const nlohmann::json& m) { return m["metaData"]["correct"] == true; }));
  const nlohmann::json over = Match(Feed());
  EXPECT_LE(over["endTime"].get<double>(), NowMs());
  constexpr int Played = static_cast<int>(LiveDemo::PlayedMs / LiveDemo::VoteEveryMs) - 1;
  EXPECT_EQ(TotalVotes(over), seeded + Played) << "no vote after the final whistle";
  int mostVotes = -1;
  std::string favourite;
  std::vector<std::string> correct;
  for (const nlohmann::json& r : over["responses"]) {
    if (r["metaData"]["correct"] == true) correct.push_back(r["response"]);
    if (r["metaData"]["playerName"] != "" && r["metaData"]["playerEnabled"] == true &&
        r["votes"].get<int>() > mostVotes) {
      mostVotes = r["votes"];
      favourite = r["response"];
    }
  }
  EXPECT_EQ(correct, std::vector<std::string>{favourite});

  // The fans who picked the scorer now stand in the ranking.
  const nlohmann::json ranking =
      GetJson("/game/argame2/scores/leaderboard/Overall?userEmail=nobody%40fans.invalid");
  bool ranked = false;
  for (const nlohmann::json& user : ranking["scores"][0]["users"]) {
    ranked = ranked || (user["sessionId"].get<std::string>().starts_with("demo-fan-") &&
                        user["score"]["score"] == 1);
  }
  EXPECT_TRUE(ranked);
}

TEST_F(LiveDemoTest, AResetPlaysTheMatchAgainFromThen) {
  clock.AdvanceFixed(100);
  ASSERT_TRUE(
      FeedShows([&](const nlohmann::json& m) { return InProgress(m) && TotalVotes(m) > seeded; }));
  ASSERT_EQ(Admin("POST", "/admin/reset")->status, 200);
  const nlohmann::json again = Match(Feed());
  EXPECT_EQ(again["startTime"].get<double>(), NowMs() + 60'000.0);
  EXPECT_EQ(TotalVotes(again), seeded) << "the fans' votes went with the reset";
  clock.AdvanceFixed(61);
  EXPECT_TRUE(FeedShows([&](const nlohmann::json& m) { return InProgress(m); }));
}

// On a database that several instances share, one of them plays the demo: each would move the
// match again and add simulated fans of its own. Once it stops, the next to start plays.
TEST(SharedLiveDemoTest, OneInstanceOfASharedDatabasePlaysTheDemo) {
  TOUCHLINE_POSTGRES_OR_SKIP(postgres);
  const std::string database = postgres->NewDatabase();
  TempFolder folder;
  platform::WallClock clock;
  clock.SetFixed(static_cast<double>(ServerTest::Now));
  std::vector<std::unique_ptr<platform::Log>> logs;
  std::vector<std::unique_ptr<platform::LogCapture>> captures;
  std::vector<std::unique_ptr<ReferenceServer>> servers;
  auto start = [&] {
    logs.push_back(std::make_unique<platform::Log>());
    captures.push_back(std::make_unique<platform::LogCapture>(*logs.back()));
    ServerOptions options;
    options.dataDir = folder.Path() / ("instance-" + std::to_string(servers.size()));
    options.database = database;
    options.secrets = Secrets{"live-demo-game-secret-0123456789-0123456",
                              "live-demo-season-secret-0123456789-01234"};
    options.clock = &clock;
    options.log = logs.back().get();
    options.liveDemo = true;
    std::string error;
    servers.push_back(ReferenceServer::Start(options, &error));
    EXPECT_NE(servers.back(), nullptr) << error;
  };
  auto plays = [&](std::size_t i) {
    return captures[i]->Contains(platform::Log::Level::Info, "kicks off in");
  };
  start();
  start();
  ASSERT_TRUE(servers[0] && servers[1]);
  EXPECT_TRUE(plays(0));
  EXPECT_FALSE(plays(1));
  EXPECT_TRUE(captures[1]->Contains(platform::Log::Level::Info, "another instance"));

  servers[0]->Stop();
  start();
  ASSERT_TRUE(servers[2]);
  EXPECT_TRUE(plays(2));
}

}  // namespace
}  // namespace touchline::server::testing
