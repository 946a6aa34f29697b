// The fetcher against a scripted loopback server that holds answers back, where the order in
// which requests complete decides what the screens see.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "module/common/RequestSignature.h"
#include "tests/match_data/MatchDataFixture.h"
#include "tests/match_data/ScriptedServer.h"

namespace touchline {
namespace {

// Runs the data components in a scene and judges the fetcher by three things: how often its
// signals fire, which requests the server recorded, and what reached the save store. Replies,
// holds and settings go in before StartScene, because the components start on the next frame.
// RunUntil then pumps frames until a count is reached. Where a test claims that something did not
// happen, it first calls Barrier, so that a late answer cannot pass for a missing one.
constexpr const char* Secret = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
constexpr const char* History = R"({"scores": [{"targetName": "m1", "input": "r1"}]})";

class FetchOrderTest : public testing::MatchDataFixture {
 protected:
  testing::ScriptedServer server;
  int feeds = 0;
  int histories = 0;
  int scores = 0;
  int prizes = 0;
  int leaderboards = 0;
  int soccerBoards = 0;

  // The settings must be filled before the base SetUp, which copies them into the runtime context.
  // A test that changes them later has to call InstallContext again.
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    settings.configUrl = server.Url("/config.json");
    settings.targetsFeedUrl = server.Url("/default-targets.json");
    settings.gameServerUrl = server.Url("/game");
    settings.seasonServerUrl = server.Url("/season");
    settings.multipleWinnersIconUrl = server.Url("/img/several.png");
    settings.gameServerSecret = Secret;
    // The orders below are the start's; a refresh's own request would come in between.
    settings.feedRefreshSeconds = 0;
    MatchDataFixture::SetUp();
    server.Reply("/config.json", R"({"global": {"useCache": false, "crc": "v1"},
      "tarnsPredictor": {"endpoints": {
        "mainData": ")" + server.Url("/targets.json") +
                                     R"(",
        "leaderboardData": ")" + server.Url("/leaderboard") +
                                     R"(",
        "userPrizeData": ")" + server.Url("/prizes") +
                                     R"(",
        "userHistoryData": ")" + server.Url("/history") +
                                     R"(",
        "userScoreData": ")" + server.Url("/score") +
                                     R"("}}})");
    // /score and /prizes get no default body, so they answer 404 until a test scripts them.
    server.Reply("/targets.json", R"({"targets": []})");
    server.Reply("/history", History);
    server.Reply("/leaderboard", R"({"scores": []})");
    // Barrier waits for this answer. Its address comes from the settings, not the configuration,
    // so Barrier works even when the configuration fails.
    server.Reply("/season/argame2/scores/leaderboard/soccerar", R"({"scores": []})");
  }

  // Subscribing straight after BuildScene misses nothing, since no frame has run yet.
  void StartScene() {
    BuildScene();
    fetcher->MessageReceived.Subscribe(*scene, [this](const std::string&) { ++feeds; });
    fetcher->UserHistoryReceived.Subscribe(*scene, [this](const std::string&) { ++histories; });
    fetcher->UserScoreReceived.Subscribe(*scene, [this](const std::string&) { ++scores; });
    fetcher->UserPrizeReceived.Subscribe(*scene, [this](const std::string&) { ++prizes; });
    fetcher->LeaderboardMessageReceived.Subscribe(*scene,
                                                  [this](const std::string&) { ++leaderboards; });
    fetcher->SoccerLeaderboardMessageReceived.Subscribe(
        *scene, [this](const std::string&) { ++soccerBoards; });
  }

  // A request without stop-all, answered at once: once it is in, every answer the server gave
  // before it has reached the client too, unless the client dropped it.
  void Barrier() {
    // Comparing with the earlier count, not with 1, lets a test call Barrier more than once.
    const int before = soccerBoards;
    fetcher->SoccerLeaderBoardData.Raise();
    ASSERT_TRUE(RunUntil([&] { return soccerBoards > before; }));
  }

  // Matches by prefix, so the query may follow the path; gives an empty string if nothing matched.
  // Barrier's own requests begin with /season and so do not disturb a search for /leaderboard.
  std::string LastTarget(std::string_view path) const {
    std::string last;
    for (const std::string& target : server.Targets()) {
      if (target.starts_with(path)) last = target;
    }
    return last;
  }
};

TEST_F(FetchOrderTest, LeaderboardRequestDropsThePendingFeed) {
  server.Hold("/targets.json");
  StartScene();
  // The feed request must have reached the server first, or there would be no pending feed to
  // drop.
  ASSERT_TRUE(RunUntil([&] { return server.Requests("/targets.json") == 1; }));
  fetcher->LeaderBoardData.Raise();
  ASSERT_TRUE(RunUntil([&] { return leaderboards == 1; }));
  server.Release("/targets.json");
  // The held answer has to be sent before Barrier asks its question; otherwise Barrier could
  // finish ahead of it and prove nothing.
  ASSERT_TRUE(server.WaitAnswered("/targets.json", 1));
  Barrier();
  EXPECT_EQ(feeds, 0);
  EXPECT_FALSE(saves->Exists("targets"));
  EXPECT_EQ(server.LastHeader("/leaderboard", "accept"), "application/json");
  EXPECT_EQ(LastTarget("/leaderboard"), "/leaderboard?userEmail=fan@example.com");
}

TEST_F(FetchOrderTest, RefreshDropsThePendingHistoryAndTheNextFeedAsksAgain) {
  server.Hold("/history");
  StartScene();
  ASSERT_TRUE(RunUntil([&] { return server.Requests("/history") == 1; }));
  fetcher->RefreshData();
  // The first feed asked for the history, which is held. The refresh brings feed 2, and that feed
  // sends history request 2.
  ASSERT_TRUE(RunUntil([&] { return feeds == 2 && server.Requests("/history") == 2; }));
  server.Release("/history");
  ASSERT_TRUE(RunUntil([&] { return histories == 1; }));
  // Release answers both history requests. The count must still be 1 afterwards, because the first
  // answer belongs to the dropped request.
  ASSERT_TRUE(server.WaitAnswered("/history", 2));
  Barrier();
  EXPECT_EQ(histories, 1);
  EXPECT_TRUE(fetcher->IsUserHistoryReceived());
  EXPECT_EQ(saves->LoadString("fan@example.com"), History);

  // A non-empty history has arrived: later feeds no longer ask for it.
  fetcher->RefreshData();
  ASSERT_TRUE(RunUntil([&] { return feeds == 3; }));
  Barrier();
  EXPECT_EQ(server.Requests("/history"), 2);
}

TEST_F(FetchOrderTest, SignedRequestsCarryTheirFieldsTimestampAndSignature) {
  // The fraction shows that the timestamp is cut, not rounded: 1750000000.75 is sent as
  // 1750000000, where rounding would give 1750000001.
  runtime.GetWallClock().SetFixed(1'750'000'000.75);
  StartScene();
  ASSERT_TRUE(RunUntil([&] { return histories == 1; }));
  fetcher->FetchUserScore.Raise();
  fetcher->GetUserPrizes.Raise(std::string("m1"));
  ASSERT_TRUE(
      RunUntil([&] { return server.Requests("/score") + server.Requests("/prizes") == 2; }));
  const std::string ts = "1750000000";
  // History and score sign the same fields, email and timestamp, so their signatures are equal.
  // The prize request signs the vornId and the target instead.
  EXPECT_EQ(LastTarget("/history"), "/history?email=fan@example.com&ts=" + ts + "&sign=" +
                                        SignedRequest::UserData("fan@example.com", Secret, ts));
  EXPECT_EQ(LastTarget("/score"), "/score?email=fan@example.com&ts=" + ts + "&sign=" +
                                      SignedRequest::UserData("fan@example.com", Secret, ts));
  EXPECT_EQ(LastTarget("/prizes"), "/prizes?vornId=vorn-1&target=m1&ts=" + ts + "&sign=" +
                                       SignedRequest::UserPrize("vorn-1", "m1", Secret, ts));
}

TEST_F(FetchOrderTest, TwoCharacterBodiesMeanNoData) {
  server.Reply("/history", "{}");
  server.Reply("/score", "[]");
  server.Reply("/prizes", "{}");
  StartScene();
  // No signal is expected for these bodies, so the wait is on the server's count of answers.
  ASSERT_TRUE(RunUntil([&] { return server.Answered("/history") == 1; }));
  fetcher->FetchUserScore.Raise();
  fetcher->GetUserPrizes.Raise(std::string("m1"));
  ASSERT_TRUE(
      RunUntil([&] { return server.Answered("/score") + server.Answered("/prizes") == 2; }));
  Barrier();
  EXPECT_EQ(histories + scores + prizes, 0);
  EXPECT_FALSE(fetcher->IsUserHistoryReceived());
  EXPECT_FALSE(fetcher->IsUserScoreReceived());
  EXPECT_FALSE(saves->Exists("fan@example.com"));

  // An empty list in a longer body does count as received, and the earlier "[]" did not stop the
  // score from being asked for again.
  server.Reply("/score", R"({"scores": []})");
  fetcher->FetchUserScore.Raise();
  ASSERT_TRUE(RunUntil([&] { return scores == 1; }));
  EXPECT_TRUE(fetcher->IsUserScoreReceived());
}

struct UndefinedUser {
  const char* name;
  const char* username;
  const char* email;
};

class UndefinedUserTest : public FetchOrderTest,
                          public ::testing::WithParamInterface<UndefinedUser> {};

// Either marker alone, in the username or in the email, is enough to hold back history, score and
// prizes.
TEST_P(UndefinedUserTest, GetsNoSignedRequestsButTheLeaderboard) {
  SetIdentity(GetParam().username, GetParam().email, "vorn-1");
  StartScene();
  // The history request follows a feed, so its absence means something only once a feed has
  // arrived.
  ASSERT_TRUE(RunUntil([&] { return feeds == 1; }));
  fetcher->FetchUserScore.Raise();
  fetcher->GetUserPrizes.Raise(std::string("m1"));
  fetcher->LeaderBoardData.Raise();
  ASSERT_TRUE(RunUntil([&] { return leaderboards == 1; }));
  Barrier();
  EXPECT_EQ(server.Requests("/history") + server.Requests("/score") + server.Requests("/prizes"),
            0);
  // The email goes out as stored, even when it is the marker: userEmail=EmailIsNotDefined.
  EXPECT_EQ(LastTarget("/leaderboard"), std::string("/leaderboard?userEmail=") + GetParam().email);
}

INSTANTIATE_TEST_SUITE_P(Cases, UndefinedUserTest,
                         ::testing::Values(UndefinedUser{"name", "UserNameIsNotDefined", "f@x"},
                                           UndefinedUser{"email", "Fan", "EmailIsNotDefined"}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(FetchOrderTest, HugeFeedIsDroppedBeforeItReplacesTheSavedOne) {
  saves->SaveString("targets", R"({"targets": []})");
  // The padding is 50 << 20 = 52,428,800 spaces, which JSON allows between brackets, so only the
  // size can get this feed refused.
  server.Reply("/targets.json", R"({"targets": [)" + std::string(50u << 20, ' ') + "]}");
  StartScene();
  ASSERT_TRUE(RunUntil([&] { return logged.Contains("over the document limit"); },
                       std::chrono::seconds(60)));
  Barrier();
  EXPECT_EQ(feeds, 0);
  EXPECT_EQ(saves->LoadString("targets"), R"({"targets": []})");
}

TEST_F(FetchOrderTest, FailedConfigurationIsLoggedAndNothingFollowsOrRetries) {
  // SetUp has already copied the old address into the context, hence the second InstallContext
  // before the scene starts.
  settings.configUrl = server.Url("/missing.json");
  InstallContext();
  StartScene();
  // The answer may reach the client after a later request's: wait for the failure itself.
  ASSERT_TRUE(RunUntil([&] {
    return logged.Contains(platform::Log::Level::Error, "configuration request failed");
  }));
  Barrier();
  // One more second of frames gives a retry the time to show up in the request count.
  RunFor(1.0);
  EXPECT_FALSE(config->ConfigModel);
  EXPECT_EQ(server.Requests("/missing.json"), 1);
  EXPECT_EQ(server.Requests("/targets.json"), 0);
}

}  // namespace
}  // namespace touchline
