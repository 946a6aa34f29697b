// The documents' records: a missing key keeps the default, a wrong-typed value counts as
// missing, unknown keys are ignored, list elements of the wrong type are dropped.

#include <gtest/gtest.h>

#include "module/match/data/ConfigModel.h"
#include "module/match/data/LeaderboardModel.h"
#include "module/match/data/TargetsDataModel.h"
#include "module/match/data/UserHistoryModel.h"
#include "module/match/data/UserModel.h"
#include "module/match/data/UserPrizes.h"
#include "platform/json/JsonParser.h"

namespace touchline {
namespace {

using platform::ParseJson;

// The wrong-typed members sit beside well-typed ones in the same object, so the test also shows
// that a bad member costs itself and not its neighbours: errorMessage is still read between a
// numeric crc and an unknown key.
TEST(DocumentsTest, ConfigurationWithWrongTypedValuesKeepsDefaults) {
  auto parsed = ParseJson<ConfigModel>(R"({
    "global": {"useCache": "true", "crc": 7, "errorMessage": "oops", "extra": 1},
    "tarnsPredictor": {
      "totalNumberOfImages": "4", "updatePrizeInterval": 10.0, "at": "@",
      "splash": {"parentUrl": "https://f/splash/", "android": "android.png", "ipad": null},
      "endpoints": {"mainData": "https://f/targets.json", "userScoreData": false},
      "imagesToDownload": ["a.png", 3, "b.png"],
      "rewards": [{"date": "2024-05-01", "grandPrizeUrl": "g"}, "x"]
    }})");
  // Wrong types are not a parse failure: the text is valid JSON, so the result is Ok and the
  // records carry the defaults.
  ASSERT_TRUE(parsed.Ok());
  const ConfigModel& config = parsed.Value;
  // The string "true" is not converted; the field stays at its default, false.
  EXPECT_FALSE(config.global.useCache);
  EXPECT_EQ(config.global.crc, "");
  EXPECT_EQ(config.global.errorMessage, "oops");
  const TarnsPredictor& game = config.tarnsPredictor;
  // A digit string is no number here, so "4" leaves 0, while 10.0 has no fraction and is accepted
  // as 10.
  EXPECT_EQ(game.totalNumberOfImages, 0);
  EXPECT_EQ(game.updatePrizeInterval, 10);
  EXPECT_EQ(game.at, "@");
  EXPECT_EQ(game.vs, "");
  EXPECT_EQ(game.splash.parentUrl, "https://f/splash/");
  EXPECT_EQ(game.splash.android, "android.png");
  // A null behaves like a wrong type and leaves the empty string.
  EXPECT_EQ(game.splash.ipad, "");
  EXPECT_EQ(game.endpoints.mainData, "https://f/targets.json");
  EXPECT_EQ(game.endpoints.userScoreData, "");
  // The 3 between the two names is dropped and the rest close up in their order.
  EXPECT_EQ(game.imagesToDownload, (std::vector<std::string>{"a.png", "b.png"}));
  // The "x" is dropped because a reward must be an object. The size is asserted before index 0 is
  // read.
  ASSERT_EQ(game.rewards.size(), 1u);
  EXPECT_EQ(game.rewards[0].grandPrizeUrl, "g");
  EXPECT_EQ(game.rewards[0].regularPrizeUrl, "");
}

// Bad values are planted at three depths (target, response, metaData) to show that the damage
// stays at the level where it occurs.
TEST(DocumentsTest, FeedWithMissingAndWrongTypedKeysKeepsTheRest) {
  auto parsed = ParseJson<TargetsDataModel>(R"({"targets": [
    {"targetName": "m1", "startTime": 1700000000000, "endTime": "later",
     "responses": [
       {"response": "r1", "votes": 3, "metaData": {"playerName": "Ada", "playerEnabled": true,
                                                   "correct": 1, "playerImage": "https://f/a.png"}},
       {"response": "r2", "votes": 2.5},
       7,
       {"votes": "9", "metaData": "none"}],
     "metaData": {"homeTeam": "HRB", "title": "Matchday 1", "gameId": 12}},
    {"targetName": "m2", "responses": {"not": "a list"}},
    "junk"]})");
  ASSERT_TRUE(parsed.Ok());
  const auto& feed = parsed.Value.targets;
  // "junk" is dropped, but m2 stays although its responses value is unusable.
  ASSERT_EQ(feed.size(), 2u);
  // 1700000000000 does not fit in 32 bits, so this also checks that the time is not cut on the way
  // in.
  EXPECT_EQ(feed[0].startTime, 1.7e12);
  EXPECT_EQ(feed[0].endTime, 0);
  // Four elements are written and the 7 is dropped, so index 2 below is the fourth one written.
  ASSERT_EQ(feed[0].responses.size(), 3u);
  EXPECT_EQ(feed[0].responses[0].votes, 3);
  EXPECT_EQ(feed[0].responses[0].metaData.playerName, "Ada");
  EXPECT_TRUE(feed[0].responses[0].metaData.playerEnabled);
  // The number 1 does not count as true.
  EXPECT_FALSE(feed[0].responses[0].metaData.correct);
  // 2.5 is neither truncated nor rounded: a number with a fraction is a wrong type for votes,
  // unlike the 10.0 in the configuration test.
  EXPECT_EQ(feed[0].responses[1].votes, 0);
  EXPECT_EQ(feed[0].responses[2].votes, 0);
  // A string in place of the metaData object leaves the whole nested record at its defaults, and
  // the response itself is kept.
  EXPECT_EQ(feed[0].responses[2].metaData.playerName, "");
  EXPECT_EQ(feed[0].metaData.homeTeam, "HRB");
  EXPECT_EQ(feed[0].metaData.awayTeam, "");
  EXPECT_EQ(feed[0].metaData.gameId, "");
  EXPECT_EQ(feed[0].metaData.title, "Matchday 1");
  // An object where a list belongs gives an empty list.
  EXPECT_TRUE(feed[1].responses.empty());
}

// The input appears both on the score and on the score nested in a user, and both must be read.
TEST(DocumentsTest, HistoryCarriesInputAndBoldAtEveryLevel) {
  auto parsed = ParseJson<UserHistory::UserHistoryModel>(R"({"scores": [
    {"targetName": "m1", "score": 5, "valid": true, "input": "r7", "users": [
      {"userName": "Fan", "bold": true, "score": {"score": 5, "input": "r7", "valid": "yes"}}]},
    {"targetName": "m2", "input": null}]})");
  ASSERT_TRUE(parsed.Ok());
  const auto& scores = parsed.Value.scores;
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0].input, "r7");
  ASSERT_EQ(scores[0].users.size(), 1u);
  EXPECT_TRUE(scores[0].users[0].bold);
  EXPECT_EQ(scores[0].users[0].score.input, "r7");
  EXPECT_FALSE(scores[0].users[0].score.valid);
  EXPECT_EQ(scores[1].input, "");
}

TEST(DocumentsTest, ScoreLeaderboardAndPrizeDocumentsMapByExactKey) {
  auto score = ParseJson<UserModel>(
      R"({"scores": [{"score": 4, "users": [{"userEmail": "f@x", "score": {"score": 4}}]}]})");
  ASSERT_TRUE(score.Ok());
  // at() throws on a list that is too short, so a lost element fails the test instead of reading
  // out of range.
  EXPECT_EQ(score.Value.scores.at(0).users.at(0).score.score, 4);
  EXPECT_EQ(score.Value.scores.at(0).users.at(0).userEmail, "f@x");

  auto board = ParseJson<LeaderboardModel>(
      R"({"scores": [{"targetName": "Overall", "users": [
          {"userName": "A", "bold": false, "score": {"score": 9}},
          {"userName": "B", "Bold": true, "score": 3}]}]})");
  ASSERT_TRUE(board.Ok());
  const auto& users = board.Value.scores.at(0).users;
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].score.score, 9);
  // Keys are case-sensitive: "Bold" is an unknown key, so bold keeps its default.
  EXPECT_FALSE(users[1].bold);
  // This user's score is a bare 3 instead of an object, so the nested record stays at 0 and the
  // user remains in the list.
  EXPECT_EQ(users[1].score.score, 0);

  auto prize =
      ParseJson<UserPrizes>(R"({"target": "m1", "prizeUrl": "p", "prizeClickthroughURL": "c"})");
  ASSERT_TRUE(prize.Ok());
  EXPECT_EQ(prize.Value.prizeUrl, "p");
  // The document spells the key with "URL" and the record expects "Url", which is enough to miss
  // it.
  EXPECT_EQ(prize.Value.prizeClickthroughUrl, "");
}

}  // namespace
}  // namespace touchline
