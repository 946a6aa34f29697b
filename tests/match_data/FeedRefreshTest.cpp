// The targets feed asked for again while the match game is open, against the reference server
// on loopback and the virtual clock: conditional requests, one at a time, none while the host
// has the module in the background, and a changed feed that arrives as the first did.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "module/common/UnixSeconds.h"
#include "module/match/data/TargetStatus.h"
#include "platform/net/HttpClient.h"
#include "tests/match_data/ServedDataFixture.h"
#include "tests/support/ServerRequests.h"

namespace touchline {
namespace {

using testing::FanEmail;
using testing::HistoryPath;

constexpr const char* FeedPath = "/files/targets.json";
constexpr const char* ScorePath = "/game/argame2/marrowind/score";
constexpr const char* UpcomingMatch = "match-08";
constexpr std::string_view SlowRefresh = "the targets feed is still on its way";

class FeedRefreshTest : public testing::ServedDataFixture {
 protected:
  int refreshArrivals = 0;

  // Started, with the first feed, its pictures and the seeded fan's history and score in.
  void StartSettled() {
    StartScene();
    dispatcher->TargetDataModelReceived.Subscribe(*scene, [this](const TargetsDataModel&) {
      if (fetcher->IsRefreshArrival()) ++refreshArrivals;
    });
    fetcher->FetchUserScore.Raise();
    ASSERT_TRUE(Await([&] { return histories == 1 && ImagesSettled(); }));
    ASSERT_EQ(fetcher->RefreshSeconds(), 30) << "the configuration's updateInterval";
  }

  // One refresh interval on the virtual clock.
  void ElapseInterval() { RunFor(static_cast<double>(fetcher->RefreshSeconds()), 0.25); }

  // Runs frames without moving the clock until `condition` holds: real I/O, and no refresh
  // comes due meanwhile.
  bool AwaitIo(const std::function<bool()>& condition) {
    return RunUntil(condition, testing::ImageBound, 0);
  }
  bool Quiet() { return runtime.GetSystem<platform::HttpClient>().ActiveTransfers() == 0; }

  int LinesSaying(std::string_view fragment) const {
    int count = 0;
    for (const auto& line : logged.Lines()) {
      count += line.message.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
  }

  // Lines of the server's log so far that start with "GET `path`" (no wait for requests
  // still held).
  int Logged(std::string_view path, std::string_view status = "") const {
    int count = 0;
    const std::string prefix = "GET " + std::string(path) + " ";
    for (const auto& line : serverLines.Lines()) {
      if (!line.message.starts_with(prefix)) continue;
      if (status.empty() || line.message.substr(prefix.size()).starts_with(status)) ++count;
    }
    return count;
  }
};

TEST_F(FeedRefreshTest, AnUnchangedFeedCostsNothingAndAChangedOneArrivesAsTheFirstWithTheFansData) {
  StartSettled();
  ASSERT_TRUE(server->AwaitLoggedRequests());
  const std::optional<std::string> firstSaved = saves->LoadString("targets");
  const int feedLines = Logged(FeedPath);
  // Refreshes may have come due already while the start's requests were answered.
  const int notModified = Logged(FeedPath, "304");
  const int scoreLines = Logged(ScorePath);
  const int historyLines = Logged(HistoryPath);
  const int arrivals = networkFeeds;

  // Unchanged: the server answers 304 to the tag, and nothing is raised, mapped or saved.
  ElapseInterval();
  ASSERT_TRUE(AwaitIo([&] { return Quiet() && Logged(FeedPath) == feedLines + 1; }));
  EXPECT_EQ(Logged(FeedPath, "304"), notModified + 1);
  EXPECT_EQ(networkFeeds, arrivals);
  EXPECT_EQ(feeds, arrivals);
  EXPECT_EQ(saves->LoadString("targets"), firstSaved);
  EXPECT_EQ(Logged(ScorePath), scoreLines);
  EXPECT_EQ(Logged(HistoryPath), historyLines);

  // A kick-off changes the feed: one arrival through the whole path, and the score and the
  // history asked for once each.
  ASSERT_TRUE(testing::ServerRequests(*server).StartMatch(UpcomingMatch));
  ElapseInterval();
  ASSERT_TRUE(AwaitIo([&] { return networkFeeds == arrivals + 1 && Quiet(); }));
  ASSERT_TRUE(server->AwaitLoggedRequests());
  EXPECT_EQ(refreshArrivals, 1);
  EXPECT_EQ(feeds, arrivals + 1);
  EXPECT_NE(saves->LoadString("targets"), firstSaved);
  const std::int64_t now = WholeUnixSeconds(runtime.GetWallClock());
  bool kickedOff = false;
  for (const targets& target : dispatcher->response->targets) {
    kickedOff = kickedOff || (target.targetName == UpcomingMatch &&
                              StatusOf(target, now) == TargetStatus::InProgress);
  }
  EXPECT_TRUE(kickedOff);
  EXPECT_EQ(Logged(ScorePath), scoreLines + 1);
  EXPECT_EQ(Logged(HistoryPath), historyLines + 1);
  EXPECT_EQ(saves->LoadString(FanEmail).has_value(), true);

  // And the next interval is a 304 again.
  ElapseInterval();
  ASSERT_TRUE(AwaitIo([&] { return Quiet() && Logged(FeedPath, "304") == notModified + 2; }));
  EXPECT_EQ(networkFeeds, arrivals + 1);
}

TEST_F(FeedRefreshTest, OneFeedRequestAtATimeAndAStopAllDropsARefreshAsItDropsTheFirst) {
  StartSettled();
  ASSERT_TRUE(server->AwaitLoggedRequests());
  const int feedLines = Logged(FeedPath);
  const int slowLines = LinesSaying(SlowRefresh);
  server->SetFault(FeedPath,
                   server::Fault{server::FaultKind::Delay, 503, std::chrono::milliseconds(4000)});

  // Three intervals pass while the first refresh is held: no second request, one log line.
  platform::HttpClient& http = runtime.GetSystem<platform::HttpClient>();
  std::size_t mostInFlight = 0;
  for (int i = 0; i < 3 * 4 * fetcher->RefreshSeconds(); ++i) {
    Tick(0.25);
    mostInFlight = std::max(mostInFlight, http.ActiveTransfers());
  }
  EXPECT_EQ(mostInFlight, 1u);
  ASSERT_TRUE(fetcher->FeedRequestInFlight());
  EXPECT_EQ(LinesSaying(SlowRefresh), slowLines + 1);

  // Opening the leaderboard drops the refresh under way, as it drops a first fetch; the next
  // interval asks again.
  fetcher->LeaderBoardData.Raise();
  EXPECT_FALSE(fetcher->FeedRequestInFlight());
  server->ClearFaults();
  ElapseInterval();
  // The held refresh, then the next interval's.
  ASSERT_TRUE(AwaitIo([&] { return Quiet() && Logged(FeedPath) == feedLines + 2; }));
  EXPECT_EQ(networkFeeds, 1);
}

TEST_F(FeedRefreshTest, NothingIsAskedWhileTheHostIsAwayAndWhatCameDueIsAskedOnItsReturn) {
  StartSettled();
  runtime.SetPaused(true);
  ElapseInterval();
  ElapseInterval();
  EXPECT_FALSE(fetcher->FeedRequestInFlight());
  EXPECT_TRUE(Quiet());

  runtime.SetPaused(false);
  EXPECT_TRUE(fetcher->FeedRequestInFlight()) << "asked at once on the return";
  ASSERT_TRUE(AwaitIo([&] { return !fetcher->FeedRequestInFlight(); }));
  // The interval starts again from the return.
  RunFor(static_cast<double>(fetcher->RefreshSeconds()) - 1, 0.25);
  EXPECT_FALSE(fetcher->FeedRequestInFlight());
  // Held on the server, so that the frames after it came due cannot see it answered already.
  server->SetFault(FeedPath,
                   server::Fault{server::FaultKind::Delay, 503, std::chrono::milliseconds(4000)});
  RunFor(1.25, 0.25);
  EXPECT_TRUE(fetcher->FeedRequestInFlight());
}

}  // namespace
}  // namespace touchline
