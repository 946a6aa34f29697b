// The Overall leaderboard leaves out the users who chose not to share, except from their own
// view.

#include <set>
#include <string>

#include "module/common/RequestSignature.h"
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

// Both helpers work on the running server over HTTP: Choose records a fan's choice and Rows reads
// back what a given viewer sees. The clock is fixed, so the two LiveTarget calls in SetUp give the
// same target, and the offered responses belong to the stored name.
class SharingChoiceTest : public ServerTest {
 public:
  void SetUp() override {
    ServerTest::SetUp();
    target = LiveTarget()["targetName"];
    offered = OfferedResponses(LiveTarget());
  }

  void Choose(const Fan& fan, bool share) {
    const std::string state = share ? "true" : "false";
    const std::string ts = Ts();
    // The signature covers the email first and then the state, although the query carries them the
    // other way round; signing in the order of the query would be refused.
    const std::string sign =
        RequestSignature({fan.email, state}, server->GetSecrets().gameServerSecret, ts);
    auto result = Client().Post("/game/argame2/marrowind/visibility?state=" + state + "&ts=" + ts +
                                    "&sign=" + sign + "&email=" + fan.email,
                                "", "application/json");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
  }

  // Session ids of the rows the leaderboard shows `viewer`, and which of them is bold.
  std::set<std::string> Rows(const Fan& viewer, std::string* bold = nullptr) {
    std::set<std::string> sessions;
    nlohmann::json users = GetJson("/game/argame2/scores/leaderboard/Overall?userEmail=" +
                                   viewer.email)["scores"][0]["users"];
    for (const nlohmann::json& user : users) {
      sessions.insert(user["sessionId"]);
      // *bold is written only when a bold row turns up, so a caller's empty string stays empty
      // when there is none.
      if (bold != nullptr && user["bold"] == true) *bold = user["sessionId"];
    }
    return sessions;
  }

  std::string target;
  std::vector<std::string> offered;
  Fan sharer{"Open Fan", "open@fans.invalid", "user-1"};
  Fan quiet{"Quiet Fan", "quiet@fans.invalid", "user-2"};
};

TEST_F(SharingChoiceTest, ANonSharingUsersRowIsHiddenFromOthersButNotFromThemselves) {
  ASSERT_EQ(PostVote(sharer, offered[0], target)->status, 200);
  ASSERT_EQ(PostVote(quiet, offered[1], target)->status, 200);
  // Counted while both fans are visible, so hiding one must give exactly one row fewer.
  const std::size_t everyone = Rows(sharer).size();
  ASSERT_TRUE(Rows(sharer).contains(quiet.userId));

  Choose(quiet, false);
  std::set<std::string> seen = Rows(sharer);
  EXPECT_FALSE(seen.contains(quiet.userId));
  EXPECT_TRUE(seen.contains(sharer.userId));
  EXPECT_EQ(seen.size(), everyone - 1) << "no one else goes";
  // A viewer who has not voted must not see the hidden row either.
  EXPECT_FALSE(Rows(Fan{"Anyone", "anyone@fans.invalid", "user-3"}).contains(quiet.userId));
  std::string bold;
  EXPECT_TRUE(Rows(quiet, &bold).contains(quiet.userId));
  EXPECT_EQ(bold, quiet.userId);

  // Changing one's mind brings the row back; a yes hides nobody.
  Choose(quiet, true);
  EXPECT_TRUE(Rows(sharer).contains(quiet.userId));
  // The sharer made no choice before this, so an explicit yes must leave the count where it was.
  Choose(sharer, true);
  EXPECT_EQ(Rows(quiet).size(), everyone);
}

}  // namespace
}  // namespace touchline::server::testing
