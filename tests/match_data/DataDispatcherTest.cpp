// The dispatcher without a network: identity, the player tally, the configuration's cache
// maintenance and what a bad body leaves behind.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonParser.h"
#include "tests/match_data/MatchDataFixture.h"

namespace touchline {
namespace {

// Drives the dispatcher by raising the fetcher's events by hand with JSON bodies, so the results
// do not depend on a server answering.
class DataDispatcherTest : public testing::MatchDataFixture {
 protected:
  void SetUp() override {
    // Nothing listens on port 1 of loopback: the fetcher's own requests fail at once.
    settings.configUrl = "http://127.0.0.1:1/config.json";
    settings.targetsFeedUrl = "http://127.0.0.1:1/targets.json";
    settings.gameServerUrl = "http://127.0.0.1:1/game";
    settings.logoPrefix = "http://127.0.0.1:1/img/";
    settings.loadingPlaceholderUrl = "http://127.0.0.1:1/img/loading.png";
    settings.multipleWinnersIconUrl = "http://127.0.0.1:1/img/several.png";
    // Runs after the addresses are set, so whatever the base fixture prepares from the settings
    // already sees the local ones.
    MatchDataFixture::SetUp();
  }

  // Identity and saved values that the dispatcher should find at its start have to be stored
  // before this call. Subscriptions come after it, because the scene they are bound to is built
  // here.
  void StartScene() {
    BuildScene();
    Tick();
  }
};

// ---- identity ----

struct IdentityCase {
  const char* name;
  const char* username;
  const char* email;
  // The user id that stands in for an empty name or email; when it is empty itself, the program is
  // asked to quit.
  const char* vornId;
  const char* expectedUsername;
  const char* expectedEmail;
  // Also says whether the log should report the missing id, since both happen together.
  bool quits;
};

class IdentityTest : public DataDispatcherTest,
                     public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityTest, FillsMissingNameAndEmailFromTheUserId) {
  const IdentityCase& c = GetParam();
  // Stored before the scene starts, because the dispatcher fills in the gaps while starting.
  SetIdentity(c.username, c.email, c.vornId);
  StartScene();
  EXPECT_EQ(dispatcher->Username, c.expectedUsername);
  EXPECT_EQ(dispatcher->Email, c.expectedEmail);
  EXPECT_EQ(dispatcher->VornID, c.vornId);
  // The filled-in values are written back to the preferences and not just kept in the dispatcher's
  // fields.
  EXPECT_EQ(preferences->GetString("username"), c.expectedUsername);
  EXPECT_EQ(preferences->GetString("email"), c.expectedEmail);
  EXPECT_EQ(runtime.QuitRequested(), c.quits);
  EXPECT_EQ(logged.Contains("Missing Vorn Id"), c.quits);
}

// With the id "v1", an empty name becomes "v1" and so does an empty email. Without an id there is
// nothing to fill in, so empty values stay empty and present ones are kept, while the program
// still quits. The "IsNotDefined" words are ordinary non-empty text to this step and are not
// replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdentityTest,
    ::testing::Values(
        IdentityCase{"complete", "Fan", "fan@example.com", "v1", "Fan", "fan@example.com", false},
        IdentityCase{"noName", "", "fan@example.com", "v1", "v1", "fan@example.com", false},
        IdentityCase{"noEmail", "Fan", "", "v1", "Fan", "v1", false},
        IdentityCase{"noUserIdQuitsButStillFillsIn", "", "", "", "", "", true},
        IdentityCase{"noUserIdKeepsWhatIsThere", "Fan", "f@x", "", "Fan", "f@x", true},
        IdentityCase{"markedNotDefinedStaysMarked", "UserNameIsNotDefined", "EmailIsNotDefined",
                     "v1", "UserNameIsNotDefined", "EmailIsNotDefined", false}),
    [](const auto& each) { return std::string(each.param.name); });

// Asking to quit does not cut the start short: the dispatcher still has to listen to the fetcher.
TEST_F(DataDispatcherTest, MissingUserIdStillSubscribesToTheFetcher) {
  SetIdentity("", "", "");
  StartScene();
  std::size_t feeds = 0;
  dispatcher->TargetDataModelReceived.Subscribe(*scene, [&](const auto&) { ++feeds; });
  // An empty target list is still a valid feed and is passed on once.
  fetcher->MessageReceived.Raise(std::string(R"({"targets": []})"));
  EXPECT_EQ(feeds, 1u);
}

// ---- player tally ----

struct Answer {
  // The player id, by which the tally groups responses; the name is only carried along, though an
  // empty one earns no credit.
  const char* id;
  const char* name;
  int votes;
};
using Target = std::vector<Answer>;

// Writes the targets as a feed body, naming them m0, m1 and so on by position. Ids and names are
// pasted in without escaping, so they must not contain quotes or backslashes.
std::string FeedOf(const std::vector<Target>& targets) {
  std::string json = R"({"targets": [)";
  for (std::size_t t = 0; t < targets.size(); ++t) {
    json += (t ? "," : "") + std::string(R"({"targetName": "m)") + std::to_string(t) +
            R"(", "responses": [)";
    for (std::size_t r = 0; r < targets[t].size(); ++r) {
      const Answer& a = targets[t][r];
      json += (r ? "," : "") + std::string(R"({"votes": )") + std::to_string(a.votes) +
              R"(, "metaData": {"playerId": ")" + a.id + R"(", "playerName": ")" + a.name +
              R"(", "playerImage": "img/)" + a.id + "-" + std::to_string(t) + R"(.png"}})";
    }
    json += "]}";
  }
  return json + "]}";
}

// A feed and the tally it should give, best player first.
struct TallyCase {
  const char* name;
  std::vector<Target> feed;
  std::vector<std::pair<std::string, int>> expected;  // player id, score, in order
};

class PlayerTallyTest : public DataDispatcherTest,
                        public ::testing::WithParamInterface<TallyCase> {};

TEST_P(PlayerTallyTest, CreditsEachTargetsMostVotedNamedPlayers) {
  StartScene();
  // Puts the feed straight into the field that the tally reads, without raising an event.
  dispatcher->response = platform::ParseJson<TargetsDataModel>(FeedOf(GetParam().feed)).Value;
  std::vector<std::pair<std::string, int>> tally;
  for (const LeaderboardPlayerDetails& player : dispatcher->BuildPlayerTally()) {
    tally.emplace_back(player.PlayerID, player.Score);
  }
  // Compares vectors, so the ranking has to match and not just the scores.
  EXPECT_EQ(tally, GetParam().expected);
  // The dispatcher's own player map is filled along with the returned list, one entry for each
  // player.
  EXPECT_EQ(dispatcher->PlayerLeaderboard.size(), tally.size());
}

// Each target gives one point to every named response that has the highest vote count, counted
// from a start of 0. That is why 0 votes all round credit everyone named, while -1 credits nobody.
// In the equal-totals case the targets go to b, a, c, a, b, d, which makes b and a 2 each, with b
// first because it was credited first. An unnamed leader still uses up its target: x with 6 votes
// keeps a with 4 from scoring, but b, level with y on 2, gets its point.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerTallyTest,
    ::testing::Values(TallyCase{"allZeroVotesCreditsEveryNamedResponse",
                                {{{"a", "A", 0}, {"b", "B", 0}, {"x", "", 0}}},
                                {{"a", 1}, {"b", 1}}},
                      TallyCase{"tieForMostVotesCreditsBoth",
                                {{{"a", "A", 5}, {"b", "B", 7}, {"c", "C", 7}}},
                                {{"b", 1}, {"c", 1}}},
                      TallyCase{"equalTotalsKeepFirstCreditedOrder",
                                {{{"b", "B", 3}, {"a", "A", 1}},
                                 {{"a", "A", 4}, {"b", "B", 1}},
                                 {{"c", "C", 2}},
                                 {{"a", "A", 9}},
                                 {{"b", "B", 9}},
                                 {{"d", "D", 1}, {"c", "C", 0}}},
                                {{"b", 2}, {"a", 2}, {"c", 1}, {"d", 1}}},
                      TallyCase{"moreWinsRankFirst",
                                {{{"a", "A", 1}}, {{"b", "B", 1}}, {{"b", "B", 1}}},
                                {{"b", 2}, {"a", 1}}},
                      TallyCase{"unnamedTopResponseCreditsNobody",
                                {{{"a", "A", 4}, {"x", "", 6}}, {{"b", "B", 2}, {"y", "", 2}}},
                                {{"b", 1}}},
                      TallyCase{"negativeVotesNeverReachTheZeroStart", {{{"a", "A", -1}}}, {}}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(DataDispatcherTest, TallyKeepsTheFirstNameAndHeadshotOfAPlayer) {
  StartScene();
  dispatcher->response =
      platform::ParseJson<TargetsDataModel>(FeedOf({{{"a", "Ada", 1}}, {{"a", "Ada Lovelace", 1}}}))
          .Value;
  const auto tally = dispatcher->BuildPlayerTally();
  ASSERT_EQ(tally.size(), 1u);
  EXPECT_EQ(tally[0], (LeaderboardPlayerDetails{"Ada", "a", "img/a-0.png", 2}));
}

TEST_F(DataDispatcherTest, TallyWithoutAFeedIsEmptyAndSaysSo) {
  StartScene();
  // An old entry is planted to show that the map is emptied even when there is no feed to count.
  dispatcher->PlayerLeaderboard["stale"] = {};
  EXPECT_TRUE(dispatcher->BuildPlayerTally().empty());
  EXPECT_TRUE(dispatcher->PlayerLeaderboard.empty());
  EXPECT_TRUE(logged.Contains("response is null"));
}

TEST_F(DataDispatcherTest, LeaderboardRaisesTheBoardThenTheTallyOfTheLastFeed) {
  StartScene();
  // The leaderboard body carries no players, so the tally raised with it can come just from this
  // earlier feed.
  dispatcher->response = platform::ParseJson<TargetsDataModel>(FeedOf({{{"a", "A", 1}}})).Value;
  std::vector<std::string> order;
  // Both handlers append to the same list, which records the order between the two events.
  dispatcher->LeaderBoardModelReceived.Subscribe(*scene, [&](const LeaderboardModel& board) {
    order.push_back("board:" + board.scores.at(0).targetName);
  });
  dispatcher->LeaderBoardPlayersReceived.Subscribe(
      *scene, [&](const std::vector<LeaderboardPlayerDetails>& players) {
        order.push_back("players:" + std::to_string(players.size()));
      });
  fetcher->LeaderboardMessageReceived.Raise(
      std::string(R"({"scores": [{"targetName": "Overall"}]})"));
  // "players:1" counts the one player of the feed, and the board has to come first.
  EXPECT_EQ(order, (std::vector<std::string>{"board:Overall", "players:1"}));
  ASSERT_TRUE(dispatcher->leaderboardModel);
}

// ---- bad bodies ----

TEST_F(DataDispatcherTest, BodiesThatAreNoDocumentRaiseNothingAndKeepTheLastRecords) {
  StartScene();
  // Good bodies go in before the counting handlers subscribe, so they leave records behind without
  // adding to the count.
  fetcher->MessageReceived.Raise(std::string(R"({"targets": [{"targetName": "kept"}]})"));
  fetcher->UserHistoryReceived.Raise(std::string(R"({"scores": [{"input": "kept"}]})"));
  int raised = 0;
  const auto count = [&](const auto&) { ++raised; };
  dispatcher->TargetDataModelReceived.Subscribe(*scene, count);
  dispatcher->PotsDataModelReceived.Subscribe(*scene, count);
  dispatcher->LeaderBoardModelReceived.Subscribe(*scene, count);
  dispatcher->LeaderBoardPlayersReceived.Subscribe(*scene, count);
  dispatcher->UserModelReceived.Subscribe(*scene, count);
  dispatcher->UserHistoryModelReceived.Subscribe(*scene, count);
  dispatcher->UserPrizesModelReceived.Subscribe(*scene, count);

  // Nothing at all, a document cut short, three valid JSON values that are not objects, and blanks
  // one byte over the parser's default limit.
  const std::string bodies[] = {
      "",       "{\"targets\": [", "null",
      "[1, 2]", "\"text\"",        std::string(platform::JsonParser::DefaultMaxBytes + 1, ' ')};
  // Raises 6 bodies on 7 events, 42 in all, and none may reach a subscriber.
  for (const std::string& body : bodies) {
    for (auto* event : {&fetcher->MessageReceived, &fetcher->PotsMessageReceived,
                        &fetcher->LeaderboardMessageReceived,
                        &fetcher->SoccerLeaderboardMessageReceived, &fetcher->UserScoreReceived,
                        &fetcher->UserHistoryReceived, &fetcher->UserPrizeReceived}) {
      event->Raise(body);
    }
  }
  EXPECT_EQ(raised, 0);
  // A bad body must not replace the last good record, or later readers such as the tally would
  // lose their feed.
  ASSERT_TRUE(dispatcher->response);
  EXPECT_EQ(dispatcher->response->targets.at(0).targetName, "kept");
  ASSERT_TRUE(dispatcher->historyModel);
  EXPECT_EQ(dispatcher->historyModel->scores.at(0).input, "kept");
  // No good score body ever came in, so this model stays unset.
  EXPECT_FALSE(dispatcher->userModel);
}

// ---- configuration arrival and the image cache ----

struct CacheCase {
  const char* name;
  // The tag saved by an earlier run; nothing means that none was saved.
  std::optional<std::string> storedCrc;
  bool useCache;
  const char* documentCrc;
  // The tag that should be saved afterwards; nothing means that none may have been written.
  std::optional<std::string> expectedCrc;
  bool cacheSurvives;
};

class ConfigArrivalTest : public DataDispatcherTest,
                          public ::testing::WithParamInterface<CacheCase> {};

TEST_P(ConfigArrivalTest, MaintainsTheCacheTagAndFolder) {
  const CacheCase& c = GetParam();
  // Saved before the scene starts, as if left behind by an earlier run.
  if (c.storedCrc) saves->SaveString("crc", *c.storedCrc);
  saves->SaveString("headshots/https://f/a.png", "png");
  // Shares the start of its name with the image folder but lies outside it, so dropping everything
  // that begins with "headshots" would wrongly remove it.
  saves->SaveString("headshots.txt", "not in the folder");
  StartScene();
  int ready = 0;
  // The model has to be in place by the time the event is raised, because subscribers read it from
  // there.
  config->ConfigReady.Subscribe(*scene, [&] {
    ++ready;
    ASSERT_TRUE(config->ConfigModel);
    EXPECT_EQ(config->ConfigModel->global.crc, c.documentCrc);
  });
  fetcher->ConfigReceived.Raise(std::string(R"({"global": {"useCache": )") +
                                (c.useCache ? "true" : "false") + R"(, "crc": ")" + c.documentCrc +
                                R"("}})");
  // Shows that the handler ran, without which the checks inside it would have been skipped
  // unnoticed.
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(saves->LoadString("crc"), c.expectedCrc);
  EXPECT_EQ(saves->Exists("headshots/https://f/a.png"), c.cacheSurvives);
  EXPECT_TRUE(saves->Exists("headshots.txt"));
}

// Images are dropped when the saved tag differs from the document's, v1 against v2, or when
// caching is off. A missing tag does not count as a change, so a first arrival keeps the images
// and saves v1. With caching off the tag is left as it was: v1 stays although the document says
// v2, and a missing one stays missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigArrivalTest,
    ::testing::Values(
        CacheCase{"firstArrivalWritesTagAndKeepsImages", std::nullopt, true, "v1", "v1", true},
        CacheCase{"sameTagKeepsImages", "v1", true, "v1", "v1", true},
        CacheCase{"changedTagDropsImages", "v1", true, "v2", "v2", false},
        CacheCase{"noCacheDropsImagesAndLeavesTag", "v1", false, "v2", "v1", false},
        CacheCase{"noCacheWithoutTagWritesNone", std::nullopt, false, "v2", std::nullopt, false}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(DataDispatcherTest, UnreadableConfigurationClearsTheModelAndRaisesNothing) {
  StartScene();
  saves->SaveString("headshots/https://f/a.png", "png");
  // The first arrival saves the tag v1 and keeps the image, which gives the bad document below
  // something to damage.
  fetcher->ConfigReceived.Raise(std::string(R"({"global": {"useCache": true, "crc": "v1"}})"));
  ASSERT_TRUE(config->ConfigModel);
  int ready = 0;
  // Subscribes after the good configuration, so the count covers just the unreadable one.
  config->ConfigReady.Subscribe(*scene, [&] { ++ready; });
  fetcher->ConfigReceived.Raise(std::string("<html>503</html>"));
  EXPECT_EQ(ready, 0);
  // Unlike the feed records, which survive a bad body, the configuration model is cleared, so code
  // that reads it has to allow for it being unset.
  EXPECT_FALSE(config->ConfigModel);
  EXPECT_TRUE(logged.Contains("Model is null"));
  // The cache is left alone: without a readable document there is no tag to compare, and both the
  // saved tag and the image stay.
  EXPECT_EQ(saves->LoadString("crc"), "v1");
  EXPECT_TRUE(saves->Exists("headshots/https://f/a.png"));
}

}  // namespace
}  // namespace touchline
