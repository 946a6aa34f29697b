/*
 * Plays a match through to its end and checks the scores, prizes, history and leaderboards the
 * server then gives out. Two fans vote for different responses of the live target, Finish names
 * the correct ones over the admin route, and the signed reads show what each fan gained. Votes
 * have to be sent before Finish, and a fan's score can be read only once they have voted.
 */
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

class StandingsTest : public ServerTest {
 public:
  void SetUp() override {
    ServerTest::SetUp();
    nlohmann::json live = LiveTarget();
    target = live["targetName"];
    offered = OfferedResponses(live);
  }

  void Finish(const std::vector<std::string>& correct) {
    nlohmann::json body{{"correct", correct}};
    auto result = Admin("POST", "/admin/matches/" + target + "/finish", body.dump());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
  }

  nlohmann::json Leaderboard(const std::string& email) {
    return GetJson("/game/argame2/scores/leaderboard/Overall?userEmail=" + email);
  }

  // The signature covers the user id and then the target. Without an answer it returns null JSON,
  // which differs from the empty object that means no prize.
  nlohmann::json Prize(const Fan& fan) {
    auto result = SignedGet("/game/argame2/marrowind/prizes",
                            "vornId=" + fan.userId + "&target=" + target, {fan.userId, target});
    EXPECT_TRUE(result && result->status == 200);
    return result ? nlohmann::json::parse(result->body) : nlohmann::json{};
  }

  // Works only for a fan with a stored vote: one without gets an empty object, where the score is
  // missing and the conversion to int throws.
  int Score(const Fan& fan) {
    auto result = SignedGet("/game/argame2/marrowind/score", "email=" + fan.email, {fan.email});
    nlohmann::json body = nlohmann::json::parse(result->body);
    return body["scores"][0]["users"][0]["score"]["score"];
  }

  std::string target;
  std::vector<std::string> offered;
  Fan winner;
  Fan loser{"Unlucky Fan", "unlucky@fans.invalid", "user-7"};
};

TEST_F(StandingsTest, LeaderboardMarksOnlyTheRequesterBold) {
  ASSERT_EQ(PostVote(winner, offered[0], target)->status, 200);
  ASSERT_EQ(PostVote(loser, offered[1], target)->status, 200);
  Finish({offered[0]});

  nlohmann::json users = Leaderboard(winner.email)["scores"][0]["users"];
  int bold = 0;
  // Starts at 1,073,741,824 so the first row passes the order check.
  int previous = 1 << 30;
  bool found = false;
  for (const nlohmann::json& user : users) {
    if (user["bold"] == true) {
      ++bold;
      EXPECT_EQ(user["sessionId"], winner.userId);
    }
    found = found || user["sessionId"] == winner.userId;
    int score = user["score"]["score"];
    EXPECT_LE(score, previous) << "ranking not best first";
    previous = score;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(bold, 1);
  // An email with no row of its own must mark none.
  nlohmann::json anonymous = Leaderboard("nobody@fans.invalid");
  for (const nlohmann::json& user : anonymous["scores"][0]["users"]) {
    EXPECT_EQ(user["bold"], false);
  }
}

TEST_F(StandingsTest, FinishingAMatchScoresAndPrizesOnlyTheWinningAnswer) {
  ASSERT_EQ(PostVote(winner, offered[0], target)->status, 200);
  ASSERT_EQ(PostVote(loser, offered[1], target)->status, 200);
  // Read after the vote, since before it there is no score document, and kept so that the gain
  // from the match can be measured.
  int winnerBefore = Score(winner);
  EXPECT_EQ(Prize(winner), nlohmann::json::object()) << "prize before the match ended";

  Finish({offered[0]});

  EXPECT_EQ(Score(winner), winnerBefore + 1);
  EXPECT_EQ(Score(loser), 0);
  nlohmann::json prize = Prize(winner);
  EXPECT_EQ(prize["target"], target);
  ASSERT_TRUE(prize["prizeUrl"].is_string());
  auto picture =
      Client().Get(prize["prizeUrl"].get<std::string>().substr(server->RootUrl().size()));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  EXPECT_TRUE(prize["prizeClickthroughUrl"].get<std::string>().starts_with(server->RootUrl()));
  EXPECT_EQ(Prize(loser), nlohmann::json::object());

  nlohmann::json history = History(winner);
  EXPECT_EQ(history["scores"][0]["score"], 1);
  nlohmann::json feed = Feed();
  for (const nlohmann::json& t : feed["targets"]) {
    if (t["targetName"] != target) continue;
    for (const nlohmann::json& r : t["responses"]) {
      // A losing response must carry an explicit false; a missing flag would be null and not equal
      // it.
      EXPECT_EQ(r["metaData"]["correct"], r["response"] == offered[0]);
    }
  }
}

TEST_F(StandingsTest, UserWithoutVotesGetsEmptyDocuments) {
  auto score = SignedGet("/game/argame2/marrowind/score", "email=" + winner.email, {winner.email});
  ASSERT_TRUE(score);
  EXPECT_EQ(score->body, "{}");
  EXPECT_EQ(History(winner), nlohmann::json::object());
}

TEST_F(StandingsTest, SoccerLeaderboardIsServedUnsignedBestFirst) {
  nlohmann::json board =
      GetJson("/season/argame2/scores/leaderboard/soccerar?userEmail=fan03@fans.invalid");
  nlohmann::json users = board["scores"][0]["users"];
  ASSERT_FALSE(users.empty());
  int bold = 0;
  for (std::size_t i = 0; i < users.size(); ++i) {
    if (i > 0) {
      EXPECT_LE(users[i]["score"]["score"], users[i - 1]["score"]["score"]);
    }
    if (users[i]["bold"] == true) ++bold;
  }
  // Exactly one bold row means that the email in the query belongs to a fan on this board.
  EXPECT_EQ(bold, 1);
}

}  // namespace
}  // namespace touchline::server::testing
