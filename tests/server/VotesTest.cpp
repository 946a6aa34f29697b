/*
 * Sends signed votes over HTTP to a running server and checks what its feeds and a voter's history
 * report afterwards. SetUp picks the live target and the responses offered for it, which the tests
 * share together with one default fan. A typical test reads counts first, votes through PostVote,
 * then reads Feed, SeasonFeed or History again and compares the difference, so votes already on
 * the server do not disturb it. For refused votes the whole feed is compared, which shows a change
 * anywhere in it.
 */
#include <map>
#include <thread>

#include "module/common/RequestSignature.h"
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

class VotesTest : public ServerTest {
 public:
  void SetUp() override {
    ServerTest::SetUp();
    live = LiveTarget();
    target = live["targetName"];
    offered = OfferedResponses(live);
    // Tests index offered[0] and offered[1] without checking. A fatal failure here keeps the test
    // body from running, so a shorter list cannot be read past its end.
    ASSERT_GE(offered.size(), 2u);
  }

  nlohmann::json live;
  std::string target;
  std::vector<std::string> offered;
  Fan fan;
};

TEST_F(VotesTest, VoteRaisesFeedCountAndShowsInHistory) {
  int before = Votes(Feed(), target, offered[0]);
  // A fan who has not voted gets an empty object, not an object with an empty "scores" list. Later
  // tests use the same value to show that nothing was stored.
  EXPECT_EQ(History(fan), nlohmann::json::object());

  auto result = PostVote(fan, offered[0], target);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 200) << result->body;

  EXPECT_EQ(Votes(Feed(), target, offered[0]), before + 1);
  // Kept non-const on purpose of the lookup below: a missing "scores" key then yields null, whose
  // size is 0, and the assertion stops the test before the first entry is read.
  nlohmann::json history = History(fan);
  ASSERT_EQ(history["scores"].size(), 1u);
  const nlohmann::json& entry = history["scores"][0];
  EXPECT_EQ(entry["targetName"], target);
  EXPECT_EQ(entry["input"], offered[0]);
  EXPECT_EQ(entry["users"][0]["sessionId"], fan.userId);
  EXPECT_EQ(entry["users"][0]["bold"], true);
  EXPECT_EQ(entry["users"][0]["score"]["input"], offered[0]);
}

TEST_F(VotesTest, SecondVoteBySameUserReplacesTheFirst) {
  // With counts of 5 and 3 here, the feed must show 5 and 4 after both votes: the second vote
  // takes the first one back as well as adding its own.
  int firstBefore = Votes(Feed(), target, offered[0]);
  int secondBefore = Votes(Feed(), target, offered[1]);
  ASSERT_EQ(PostVote(fan, offered[0], target)->status, 200);
  ASSERT_EQ(PostVote(fan, offered[1], target)->status, 200);

  // One snapshot serves both checks, so the two counts describe the same moment.
  nlohmann::json feed = Feed();
  EXPECT_EQ(Votes(feed, target, offered[0]), firstBefore);
  EXPECT_EQ(Votes(feed, target, offered[1]), secondBefore + 1);
  nlohmann::json history = History(fan);
  ASSERT_EQ(history["scores"].size(), 1u);
  EXPECT_EQ(history["scores"][0]["input"], offered[1]);
}

TEST_F(VotesTest, VotesOfDifferentUsersBothCount) {
  // Differs from the default fan in its user id, so its vote must add to the count and not replace
  // the first one.
  Fan other{"Other Fan", "other@fans.invalid", "user-43"};
  int before = Votes(Feed(), target, offered[0]);
  ASSERT_EQ(PostVote(fan, offered[0], target)->status, 200);
  ASSERT_EQ(PostVote(other, offered[0], target)->status, 200);
  EXPECT_EQ(Votes(Feed(), target, offered[0]), before + 2);
}

TEST_F(VotesTest, VoteThatCannotCountIsRefusedAndChangesNothing) {
  // Serves twice: it supplies the finished target for the first case and is the state that must
  // still hold after the refusals.
  nlohmann::json feed = Feed();
  std::string finished = feed["targets"][0]["targetName"];
  std::string disabled;
  for (const nlohmann::json& r : live["responses"]) {
    // A response without a player name has a case of its own below, so it is left out here and the
    // case really tests the disabled flag.
    if (r["metaData"]["playerName"] != "" && r["metaData"]["playerEnabled"] == false) {
      disabled = r["response"];
    }
  }
  // Without a disabled player the case would send an empty response and pass for another reason.
  ASSERT_FALSE(disabled.empty());
  std::string seasonTarget = SeasonFeed()["targets"][0]["targetName"];
  std::string seasonResponse = OfferedResponses(SeasonFeed()["targets"][0]).front();

  struct Case {
    const char* what;
    std::string response;
    std::string targetName;
    int status;
  };
  // The status tells the reasons apart: 409 for a known target that is closed, 400 for a response
  // that cannot be chosen on an open target, 404 for a target that is not found under the path
  // used.
  const Case cases[] = {
      {"voting is over", OfferedResponses(feed["targets"][0]).front(), finished, 409},
      {"disabled player", disabled, target, 400},
      {"response without a name", "none", target, 400},
      {"unknown response", "hrb-99x", target, 400},
      {"unknown target", offered[0], "match-99", 404},
      {"season target on the game server", seasonResponse, seasonTarget, 404},
  };
  for (const Case& c : cases) {
    auto result = PostVote(fan, c.response, c.targetName);
    ASSERT_TRUE(result) << c.what;
    // A wrong status does not end the loop, so one run reports the remaining cases too.
    EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
  }
  EXPECT_EQ(Feed(), feed);
  EXPECT_EQ(History(fan), nlohmann::json::object());
}

TEST_F(VotesTest, MalformedVoteBodyIsRefused) {
  std::string ts = Ts();
  // Made from the same values and time stamp as the good body, so the cut-off copy of that body is
  // not refused for being signed with other values.
  std::string sign = RequestSignature({fan.userName, fan.email, fan.userId, offered[0], target},
                                      server->GetSecrets().gameServerSecret, ts);
  std::string good = VoteBody(fan, offered[0], target);
  // Two bodies are not complete JSON: nothing at all, and the good body without its last three
  // characters. The other two parse but have the wrong shape: one gives "valid" as a string, the
  // other lacks the "user" wrapper.
  const std::string bodies[] = {
      "",
      good.substr(0, good.size() - 3),
      R"({"user": {"userName":"a","userEmail":"b","sessionId":"c","score":{"input":"d","targetName":"e","valid":"true"}}})",
      R"({"userName":"a","userEmail":"b","sessionId":"c","score":{"input":"d","targetName":"e","valid":true}})",
  };
  nlohmann::json feed = Feed();
  for (const std::string& body : bodies) {
    // Posts directly because PostVote takes a fan, a response and a target, not a ready-made body.
    auto result =
        Client().Post("/game/argame2/score?ts=" + ts + "&sign=" + sign, body, "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400) << body;
  }
  EXPECT_EQ(Feed(), feed);
}

TEST_F(VotesTest, SeasonVoteCountsInTheSeasonFeedOnly) {
  nlohmann::json season = SeasonFeed()["targets"][0];
  EXPECT_EQ(season["metaData"]["gameId"], "Player of the Season");
  std::string seasonTarget = season["targetName"];
  std::string pick = OfferedResponses(season).front();
  int before = Votes(SeasonFeed(), seasonTarget, pick);
  // Taken before the season vote, so the comparison below shows that the match feed did not move.
  // The fan's history must stay empty as well.
  nlohmann::json matchFeed = Feed();

  auto result = PostVote(fan, pick, seasonTarget, "/season");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 200) << result->body;

  EXPECT_EQ(Votes(SeasonFeed(), seasonTarget, pick), before + 1);
  EXPECT_EQ(Feed(), matchFeed);
  EXPECT_EQ(History(fan), nlohmann::json::object());
}

TEST_F(VotesTest, ReplayedOlderVoteIsRefusedAndLeavesTheNewerOne) {
  int firstBefore = Votes(Feed(), target, offered[0]);
  int secondBefore = Votes(Feed(), target, offered[1]);
  ASSERT_EQ(PostVote(fan, offered[1], target, "/game", 10)->status, 200);

  // The last argument sets the vote's place in time: this one arrives second, but its 0 makes it
  // older than the stored vote with 10.
  auto replayed = PostVote(fan, offered[0], target, "/game", 0);
  ASSERT_TRUE(replayed);
  EXPECT_EQ(replayed->status, 409) << replayed->body;
  nlohmann::json feed = Feed();
  EXPECT_EQ(Votes(feed, target, offered[0]), firstBefore);
  EXPECT_EQ(Votes(feed, target, offered[1]), secondBefore + 1);
  EXPECT_EQ(History(fan)["scores"][0]["input"], offered[1]);

  // The same time stamp again is a retry or a change of mind within the second: it counts.
  ASSERT_EQ(PostVote(fan, offered[0], target, "/game", 10)->status, 200);
  // The equal time stamp was accepted as a replacement, so the vote moves back from the second
  // response to the first.
  feed = Feed();
  EXPECT_EQ(Votes(feed, target, offered[0]), firstBefore + 1);
  EXPECT_EQ(Votes(feed, target, offered[1]), secondBefore);
  // Another session's older vote is no replay of this one.
  Fan other{"Other Fan", "other@fans.invalid", "user-43"};
  // -10 is older than the other fan's 10, yet it is accepted because age is compared within one
  // session.
  EXPECT_EQ(PostVote(other, offered[1], target, "/game", -10)->status, 200);
}

// Many clients at once, each changing its mind: every session counts once, for its last vote.
TEST_F(VotesTest, CountsMatchTheStoredVotesAfterAConcurrentRun) {
  constexpr int Clients = 16;
  constexpr int SessionsPerClient = 12;
  nlohmann::json before = Feed();
  // One map and one failure text per thread, sized before the threads start, so they write to
  // separate elements and need no lock.
  std::vector<std::map<std::string, int>> finalVotes(Clients);
  std::vector<std::string> failures(Clients);
  std::vector<std::thread> clients;
  for (int c = 0; c < Clients; ++c) {
    // The loop variable changes while the thread runs, so c is copied. The rest is held by
    // reference and outlives the threads because they are joined below.
    clients.emplace_back([&, c] {
      for (int s = 0; s < SessionsPerClient; ++s) {
        Fan voter{"Fan " + std::to_string(c) + "-" + std::to_string(s),
                  "fan" + std::to_string(c) + "-" + std::to_string(s) + "@fans.invalid",
                  "session-" + std::to_string(c) + "-" + std::to_string(s)};
        std::string last;
        // A session casts one to three votes. With c = 1 and s = 1 the loop runs for change 0, 1
        // and 2 and starts at offered[2], wrapping round at the end of the list.
        for (int change = 0; change <= (c + s) % 3; ++change) {
          last = offered[static_cast<std::size_t>(c + s + change) % offered.size()];
          // The rising number makes a later vote newer than the one before, so a change of mind is
          // not refused as a replay.
          auto result = PostVote(voter, last, target, "/game", change);
          if (!result || result->status != 200) {
            // The failure is noted and checked after the join, because a fatal assertion here
            // would only leave this lambda and not the test.
            failures[static_cast<std::size_t>(c)] = "vote of " + voter.userId + " failed";
            return;
          }
        }
        // Reached after the last change, so votes that were replaced do not enter the expected
        // counts.
        ++finalVotes[static_cast<std::size_t>(c)][last];
      }
    });
  }
  for (std::thread& client : clients) client.join();
  for (const std::string& failure : failures) ASSERT_EQ(failure, "");

  nlohmann::json after = Feed();
  int added = 0;
  for (const std::string& response : offered) {
    int expected = 0;
    for (const auto& votes : finalVotes) {
      auto found = votes.find(response);
      if (found != votes.end()) expected += found->second;
    }
    EXPECT_EQ(Votes(after, target, response) - Votes(before, target, response), expected)
        << response;
    added += Votes(after, target, response) - Votes(before, target, response);
  }
  // 16 clients with 12 sessions make 192 votes, however often the sessions changed their minds.
  EXPECT_EQ(added, Clients * SessionsPerClient);
}

// The module appends query values as they are; a '+' must not turn into a blank.
TEST_F(VotesTest, PlusSignInEmailSurvivesTheQuery) {
  Fan plus{"Plus Fan", "first+tag@fans.invalid", "user-plus"};
  ASSERT_EQ(PostVote(plus, offered[0], target)->status, 200);
  nlohmann::json history = History(plus);
  // Checked before indexing, so an empty history is reported with the server's answer.
  ASSERT_TRUE(history.contains("scores")) << history.dump();
  EXPECT_EQ(history["scores"][0]["users"][0]["userEmail"], plus.email);
}

}  // namespace
}  // namespace touchline::server::testing
