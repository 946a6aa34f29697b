/*
 * Sends the server's admin requests over HTTP and judges them by what can be seen next: the feed
 * read again, a vote tried, a fan's history. Starting and finishing a match move its times, and
 * with them whether votes are taken; after a reset a counted vote must be gone, after a restart it
 * must still be there. Target reads the feed afresh at each call, so a copy taken before a request
 * keeps the old state for comparison.
 */
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

class AdminTest : public ServerTest {
 public:
  nlohmann::json Target(const std::string& name) {
    nlohmann::json feed = Feed();
    for (const nlohmann::json& t : feed["targets"]) {
      if (t["targetName"] == name) return t;
    }
    // This failure does not stop the test; the null value returned makes a caller's get<double>
    // throw instead.
    ADD_FAILURE() << "no target " << name;
    return {};
  }
};

TEST_F(AdminTest, RequestsWithoutTheTokenAreRefusedAndChangeNothing) {
  nlohmann::json feed = Feed();
  std::string upcoming = feed["targets"][7]["targetName"];
  // No header, a wrong token, the right token without "Bearer", and the right one with a character
  // added, so matching just the beginning is not enough.
  const httplib::Headers headerSets[] = {
      {},
      {{"Authorization", "Bearer wrong"}},
      {{"Authorization", server->AdminToken()}},
      {{"Authorization", "Bearer " + server->AdminToken() + "x"}},
  };
  for (const httplib::Headers& headers : headerSets) {
    auto start = Client().Post("/admin/matches/" + upcoming + "/start", headers, "", "text/plain");
    auto reset = Client().Post("/admin/reset", headers, "", "text/plain");
    auto fault =
        Client().Post("/admin/faults", headers, R"({"path":"/files/targets.json","kind":"status"})",
                      "application/json");
    for (const auto* result : {&start, &reset, &fault}) {
      ASSERT_TRUE(*result);
      EXPECT_EQ((*result)->status, 401);
    }
  }
  EXPECT_EQ(Feed(), feed);
}

TEST_F(AdminTest, StartPutsAnUpcomingMatchInProgress) {
  std::string upcoming = Feed()["targets"][7]["targetName"];
  // Feed times are in milliseconds and Now is in seconds, hence the factor 1000.
  ASSERT_GT(Target(upcoming)["startTime"].get<double>(), Now * 1000.0);

  auto result = Admin("POST", "/admin/matches/" + upcoming + "/start");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 200);
  nlohmann::json started = Target(upcoming);
  EXPECT_LT(started["startTime"].get<double>(), Now * 1000.0);
  EXPECT_GT(started["endTime"].get<double>(), Now * 1000.0);
  ASSERT_EQ(PostVote(Fan{}, OfferedResponses(started).front(), upcoming)->status, 200);
}

TEST_F(AdminTest, FinishRefusesResponsesTheMatchDoesNotHave) {
  std::string live = LiveTarget()["targetName"];
  nlohmann::json before = Feed();
  // In order: a response the match lacks, a string where a list is needed, and text that is not
  // JSON. The "pots" target below answers 404 although a match accepts the same empty list.
  for (const char* body : {R"({"correct":["hrb-99x"]})", R"({"correct":"hrb-01"})", "nonsense"}) {
    auto result = Admin("POST", "/admin/matches/" + live + "/finish", body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400) << body;
  }
  EXPECT_EQ(Admin("POST", "/admin/matches/pots/finish", R"({"correct":[]})")->status, 404);
  EXPECT_EQ(Feed(), before);
}

TEST_F(AdminTest, FinishWithoutWinnersEndsVoting) {
  nlohmann::json live = LiveTarget();
  std::string name = live["targetName"];
  ASSERT_EQ(Admin("POST", "/admin/matches/" + name + "/finish", R"({"correct":[]})")->status, 200);
  EXPECT_LE(Target(name)["endTime"].get<double>(), Now * 1000.0);
  EXPECT_EQ(PostVote(Fan{}, OfferedResponses(live).front(), name)->status, 409);
}

TEST_F(AdminTest, ResetForgetsVotesAndSharingChoices) {
  nlohmann::json live = LiveTarget();
  std::string name = live["targetName"];
  std::string pick = OfferedResponses(live).front();
  // The feed may start with votes in it, so the count after the reset is compared with this and
  // not with 0.
  int before = Votes(Feed(), name, pick);
  Fan fan;
  ASSERT_EQ(PostVote(fan, pick, name)->status, 200);
  auto shared = SignedGet("/game/argame2/marrowind/history", "email=" + fan.email, {fan.email});
  ASSERT_TRUE(shared);

  ASSERT_EQ(Admin("POST", "/admin/reset")->status, 200);
  EXPECT_EQ(Votes(Feed(), name, pick), before);
  EXPECT_EQ(History(fan), nlohmann::json::object());
}

TEST_F(AdminTest, VotesSurviveARestartOnTheSameDataFolder) {
  nlohmann::json live = LiveTarget();
  std::string name = live["targetName"];
  std::string pick = OfferedResponses(live).front();
  Fan fan;
  ASSERT_EQ(PostVote(fan, pick, name)->status, 200);
  int counted = Votes(Feed(), name, pick);

  // The options name the same data folder, so the count and the history have to come back from the
  // files there.
  Restart(BaseOptions());
  EXPECT_EQ(Votes(Feed(), name, pick), counted);
  EXPECT_EQ(History(fan)["scores"][0]["input"], pick);
}

}  // namespace
}  // namespace touchline::server::testing
