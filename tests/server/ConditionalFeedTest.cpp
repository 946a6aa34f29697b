/*
 * Uses each feed's ETag as a version mark. A test takes the tag from a plain request, changes
 * something by a vote, an admin call or a fault, and sends the old tag back in If-None-Match. A
 * 304 then means the document is as it was, while a 200 carries a new body that the test parses
 * for the change. The tag therefore has to be taken before the change it is to detect. The last
 * test needs no server and checks the matching of the header by itself.
 */
#include "module/common/RequestSignature.h"
#include "server/KeptReply.h"
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

constexpr const char* FeedPath = "/files/targets.json";

class ConditionalFeedTest : public ServerTest {
 public:
  // An empty ifNoneMatch sends no header at all, which makes the request unconditional.
  httplib::Result Get(const std::string& path, const std::string& ifNoneMatch = "") {
    httplib::Headers headers;
    if (!ifNoneMatch.empty()) headers.emplace("If-None-Match", ifNoneMatch);
    return Client().Get(path, headers);
  }

  // The feed's tag now, from an unconditional request.
  std::string Tag(const std::string& path = FeedPath) {
    auto result = Get(path);
    // ASSERT macros only work in functions that return void, so the failure is recorded here and
    // the caller goes on with an empty tag.
    if (!result || result->status != 200) {
      ADD_FAILURE() << "GET " << path << " failed";
      return {};
    }
    return result->get_header_value("ETag");
  }

  // Returns a copy, so callers may pass the temporary that ChangedFeed returns.
  nlohmann::json Target(const nlohmann::json& feed, const std::string& name) {
    for (const nlohmann::json& t : feed["targets"]) {
      if (t["targetName"] == name) return t;
    }
    ADD_FAILURE() << "no target " << name;
    return {};
  }

  // The next conditional request after a change: a whole new feed, not 304.
  nlohmann::json ChangedFeed(const std::string& previousTag) {
    auto result = Get(FeedPath, previousTag);
    if (!result || result->status != 200) {
      ADD_FAILURE() << "a changed feed was not sent again";
      return {};
    }
    // A server that ignored If-None-Match would also answer 200, so the tag itself has to differ
    // too.
    EXPECT_NE(result->get_header_value("ETag"), previousTag);
    return nlohmann::json::parse(result->body);
  }
};

TEST_F(ConditionalFeedTest, EachFeedAnswersItsOwnTagWith304AndNoBody) {
  for (const char* path :
       {FeedPath, "/files/gots.json", "/season/argame2/brindles/questions?v=2"}) {
    SCOPED_TRACE(path);
    const std::string tag = Tag(path);
    // Fatal, because Get with an empty tag would go out unconditional and the 304 below would fail
    // for the wrong reason.
    ASSERT_EQ(tag.size(), 34u) << tag;
    auto again = Get(path, tag);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    EXPECT_EQ(again->get_header_value("ETag"), tag);
    EXPECT_EQ(Get(path, "\"something else\"")->status, 200);
  }
  EXPECT_NE(Tag(FeedPath), Tag("/files/gots.json"));
}

TEST_F(ConditionalFeedTest, AVoteChangesTheTagAndAWriteThatLeavesTheFeedKeepsIt) {
  const nlohmann::json live = LiveTarget();
  const std::string name = live["targetName"];
  const std::string pick = OfferedResponses(live).front();
  // Tag and count are both read before the vote. The count must then rise by exactly one, so a
  // vote counted twice fails like a lost one.
  const std::string before = Tag();
  const int votes = Votes(Feed(), name, pick);

  ASSERT_EQ(PostVote(Fan{}, pick, name)->status, 200);
  EXPECT_EQ(Votes(ChangedFeed(before), name, pick), votes + 1);

  // The vote has moved the tag, so the sharing choice is measured against a fresh one.
  const std::string after = Tag();
  const std::string ts = Ts();
  // Signs the same e-mail, state and timestamp that the query carries; the "false" here and the
  // state=false below have to change together.
  const std::string sign =
      RequestSignature({Fan{}.email, "false"}, server->GetSecrets().gameServerSecret, ts);
  auto chosen = Client().Post("/game/argame2/marrowind/visibility?state=false&ts=" + ts +
                                  "&sign=" + sign + "&email=" + Fan{}.email,
                              "", "application/json");
  ASSERT_TRUE(chosen);
  ASSERT_EQ(chosen->status, 200);
  EXPECT_EQ(Get(FeedPath, after)->status, 304) << "a sharing choice leaves the feed as it was";
}

TEST_F(ConditionalFeedTest, AdminStartAndFinishShowInTheVeryNextFeed) {
  // Only the name is kept from this position in the list; after each admin call the target is
  // found again by name.
  const std::string upcoming = Feed()["targets"][7]["targetName"];
  const std::string beforeStart = Tag();
  ASSERT_EQ(Admin("POST", "/admin/matches/" + upcoming + "/start")->status, 200);
  const nlohmann::json started = Target(ChangedFeed(beforeStart), upcoming);
  // The feed's times are in milliseconds and Now is in seconds. Once started, the match has Now
  // strictly between its two times; once finished, its end is no later than Now.
  EXPECT_LT(started["startTime"].get<double>(), Now * 1000.0);
  EXPECT_GT(started["endTime"].get<double>(), Now * 1000.0);

  const std::string winner = OfferedResponses(started).back();
  const std::string beforeFinish = Tag();
  ASSERT_EQ(Admin("POST", "/admin/matches/" + upcoming + "/finish",
                  R"({"correct":[")" + winner + R"("]})")
                ->status,
            200);
  const nlohmann::json finished = Target(ChangedFeed(beforeFinish), upcoming);
  EXPECT_LE(finished["endTime"].get<double>(), Now * 1000.0);
  EXPECT_EQ(finished["metaData"]["correct"], true);
  // Goes through the losers too: the flag has to be false for each response but the winner, not
  // merely true for the winner.
  for (const nlohmann::json& r : finished["responses"]) {
    EXPECT_EQ(r["metaData"]["correct"], r["response"] == winner) << r["response"];
  }
}

TEST_F(ConditionalFeedTest, FaultsApplyToConditionalRequestsToo) {
  const std::string tag = Tag();
  // Taken before any fault is set, as the truncated transfer is measured against its size.
  const std::string whole = Get(FeedPath)->body;

  server->SetFault(FeedPath, Fault{FaultKind::Status});
  // The tag still matches here, yet the fault wins over the 304.
  EXPECT_EQ(Get(FeedPath, tag)->status, 503);

  server->SetFault(FeedPath, Fault{FaultKind::Malformed});
  auto malformed = Get(FeedPath, tag);
  ASSERT_TRUE(malformed);
  EXPECT_EQ(malformed->status, 200);
  // With exceptions switched off, parse reports bad JSON as a discarded value instead of throwing.
  EXPECT_TRUE(nlohmann::json::parse(malformed->body, nullptr, false).is_discarded());

  server->SetFault(FeedPath, Fault{FaultKind::Truncate});
  std::size_t received = 0;
  httplib::Headers conditional{{"If-None-Match", tag}};
  // A failed transfer leaves no response to read, so the bytes are counted as they arrive.
  // Returning false would cancel the transfer and look like the fault under test.
  auto truncated = Client().Get(FeedPath, conditional, [&](const char*, std::size_t length) {
    received += length;
    return true;
  });
  EXPECT_FALSE(truncated);
  EXPECT_EQ(received, whole.size() / 2) << "half of the whole document, not of a 304";

  Fault delay{FaultKind::Delay};
  delay.delay = std::chrono::milliseconds(50);
  server->SetFault(FeedPath, delay);
  // A delay only postpones the answer, so the matching tag still gets its 304.
  EXPECT_EQ(Get(FeedPath, tag)->status, 304);
}

TEST(NamesTagTest, ListsAndWeakTagsOfIfNoneMatch) {
  const std::string tag = "\"abc\"";
  struct Case {
    const char* header;
    bool names;
  };
  // A weak tag counts as a match, and blanks around list entries do not matter: in the fourth case
  // "x" is passed over, then W/ is skipped and "abc" fits. The false cases guard against matching
  // by prefix ("abcd"), without quotes, or inside a badly formed list.
  const Case cases[] = {
      {"\"abc\"", true},           {"W/\"abc\"", true}, {"\"x\", \"abc\"", true},
      {" \"x\",W/\"abc\" ", true}, {"*", true},         {"", false},
      {"\"abcd\"", false},         {"abc", false},      {"\"x\" \"abc", false},
      {"\"ab\"c\"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesTag(c.header, tag), c.names) << c.header;
  EXPECT_FALSE(NamesTag("*", "")) << "without a tag there is nothing to name";
}

}  // namespace
}  // namespace touchline::server::testing
