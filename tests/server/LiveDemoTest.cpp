/*
 * Plays a demo match against a running server by moving the test's clock and polling the feed
 * until the demo's thread has caught up. SetUp restarts the server with the demo on and records
 * the vote total before kick-off, and later totals are measured from that. The clock stands still
 * between advances, so exact vote counts can be awaited.
 */
#include <chrono>
#include <functional>
#include <thread>

#include "server/LiveDemo.h"
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

class LiveDemoTest : public ServerTest {
 public:
  void SetUp() override {
    ServerTest::SetUp();
    // Chosen before the restart, because with the demo on this match has yet to kick off.
    match = LiveTarget()["targetName"];
    ServerOptions options = BaseOptions();
    options.liveDemo = true;
    Restart(options);
    seeded = TotalVotes(Match(Feed()));
  }

  double NowMs() const { return clock.UnixSeconds() * 1000.0; }

  // Gives null when the feed lacks the match; TotalVotes and InProgress need a real target.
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
    // The limit runs on real time, since the test's own clock does not move while waiting.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
      if (holds(Match(Feed()))) return true;
      std::this_thread::yield();
    }
    return false;
  }

  // The start belongs to the match, the end no longer does.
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

  // Eleven seconds into play at two votes a second makes 22.
  clock.AdvanceFixed(10);
  ASSERT_TRUE(FeedShows([&](const nlohmann::json& m) { return TotalVotes(m) == seeded + 22; }));

  clock.AdvanceFixed(240);
  ASSERT_TRUE(FeedShows([&](const nlohmann::json& m) { return m["metaData"]["correct"] == true; }));
  const nlohmann::json over = Match(Feed());
  EXPECT_LE(over["endTime"].get<double>(), NowMs());
  // Votes fall due at each whole interval after kick-off; the one that would coincide with the end
  // is not cast, hence one less.
  constexpr int Played = static_cast<int>(LiveDemo::PlayedMs / LiveDemo::VoteEveryMs) - 1;
  EXPECT_EQ(TotalVotes(over), seeded + Played) << "no vote after the final whistle";
  // Starting below zero lets a response without votes qualify, and on a tie the earlier one in the
  // feed stays the favourite. Responses with no player name or a disabled player cannot score.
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
  // Read once, without polling: the new kick-off and the cleared votes must be in place when the
  // reset has answered. Kick-off is a minute from the reset, so 160 seconds after the original
  // start of the clock, not 60.
  const nlohmann::json again = Match(Feed());
  EXPECT_EQ(again["startTime"].get<double>(), NowMs() + 60'000.0);
  EXPECT_EQ(TotalVotes(again), seeded) << "the fans' votes went with the reset";
  clock.AdvanceFixed(61);
  EXPECT_TRUE(FeedShows([&](const nlohmann::json& m) { return InProgress(m); }));
}

}  // namespace
}  // namespace touchline::server::testing
