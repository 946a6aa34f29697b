/*
 * Casts votes on the voting screen and follows them to an HTTP server on loopback and back.
 * Confirming a vote stores the choice under "vote-" plus the target's name and sends a signed
 * post; an accepted answer then sets the mark 0 under the target's name, and a completion event
 * reports the outcome. One fixture posts to a capture server that can hold or refuse answers, the
 * other to the reference server, whose feed shows the new vote count.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "module/common/RequestSignature.h"
#include "platform/json/JsonParser.h"
#include "server/ReferenceServer.h"
#include "tests/match_ui/VoteCaptureServer.h"
#include "tests/match_ui/VotingFixture.h"

namespace touchline::testing {
namespace {

using platform::KeyCode;

// Goes into both the settings and the expected hash, so the two signatures can match.
constexpr const char* Secret = "0123456789abcdefghij0123456789ABCDEFGHIJ";

// The voting screen of a five-player match, posting to a capture server on loopback.
class VoteSubmissionTest : public VotingFixture {
 protected:
  VoteCaptureServer capture;
  std::vector<bool> completions;

  void SetUp() override {
    VotingFixture::SetUp();
    ASSERT_TRUE(capture.Running());
    Settings& settings = runtime.GetContext().Get<Settings>();
    settings.gameServerUrl = capture.Url();
    settings.gameServerSecret = Secret;
    BuildScreen();
    // Subscribed before the target opens, so every vote's outcome is recorded, in order of
    // arrival.
    voting->VotingRequestComplete.Subscribe(
        *screen, [this](bool accepted) { completions.push_back(accepted); });
    Open(Match(5));
    Settle(1);
  }

  // Opens the confirmation window from the highlighted card and confirms, as a tap would.
  void Vote() {
    Highlight().OnClickVote();
    Highlight().OnClickConfirmVote();
  }
  bool AwaitCompletions(std::size_t count) {
    return RunUntil([&] { return completions.size() >= count; });
  }
  std::string LocalVote() const { return preferences->GetString("vote-match-1", "none"); }
  // Gives -1 while no accepted vote is stored, and 0 after one.
  int AcceptedMark() const { return preferences->GetInt(Target, -1); }
  static std::string Expected(const std::string& name, const std::string& email,
                              const std::string& id, const std::string& response, bool valid) {
    // Inserts the texts unescaped, so a caller must pass a name with its JSON escapes already in
    // place. The comparison is on exact text, spacing and field order included.
    return R"({"user": {"userName":")" + name + R"(","userEmail":")" + email +
           R"(","sessionId":")" + id + R"(","score":{"input":")" + response +
           R"(","targetName":"match-1","valid":)" + (valid ? "true" : "false") + "}}}";
  }
};

TEST_F(VoteSubmissionTest, BodyAndSignatureAreWhatTheServerExpects) {
  // With this set to 1 the body must say valid is true; the next test leaves it unset and expects
  // false.
  preferences->SetInt("share_data", 1);
  dispatcher->Username = "Zoë \"Q\" \\ Fan";
  Vote();
  EXPECT_EQ(LocalVote(), "r0");  // written before the server answers
  ASSERT_TRUE(capture.WaitPosts(1));
  const VoteCaptureServer::Post post = capture.Posts().at(0);
  EXPECT_EQ(post.body, Expected(R"(Zoë \"Q\" \\ Fan)", "fan@example.com", "vorn-1", "r0", true));
  EXPECT_EQ(post.contentType, "application/json");
  const std::string ts = "1750000000";
  // The hash covers the raw name, while the body carries it escaped. Its parts are joined without
  // separators, so their order matters: name, email, id, response, target, secret, time.
  EXPECT_EQ(post.target, "/argame2/score?ts=" + ts + "&sign=" +
                             Sha512Hex(std::string("Zoë \"Q\" \\ Fan") + "fan@example.com" +
                                       "vorn-1" + "r0" + "match-1" + Secret + ts));
  ASSERT_TRUE(AwaitCompletions(1));
  EXPECT_EQ(completions, (std::vector<bool>{true}));
  EXPECT_EQ(AcceptedMark(), 0);
  EXPECT_TRUE(logged.Contains("Request Complete"));
  EXPECT_TRUE(logged.Contains(R"(Response: {"status":"accepted"})"));
}

TEST_F(VoteSubmissionTest, EmptyUserNameSendsTheUserIdAsNameAndEmail) {
  // The stored email is dropped too: the id vorn-1 stands in for both, so the hashed text starts
  // with it three times.
  dispatcher->Username.clear();
  Vote();
  ASSERT_TRUE(capture.WaitPosts(1));
  const VoteCaptureServer::Post post = capture.Posts().at(0);
  EXPECT_EQ(post.body, Expected("vorn-1", "vorn-1", "vorn-1", "r0", false));
  EXPECT_NE(post.target.find(
                Sha512Hex(std::string("vorn-1vorn-1vorn-1r0match-1") + Secret + "1750000000")),
            std::string::npos);
  AwaitCompletions(1);
}

TEST_F(VoteSubmissionTest, SnackBarThanksForOneFrameThenFollowsTheMark) {
  // Holding the answer keeps the accepted mark from being written between the two frames checked
  // below.
  capture.HoldAll();
  Vote();
  EXPECT_EQ(SnackBar(), VotingScreen::VotedMessage);
  EXPECT_TRUE(voting->alreadyVoted);
  Tick();
  EXPECT_EQ(SnackBar(), VotingScreen::InProgressStatus);
  EXPECT_FALSE(voting->alreadyVoted);
  capture.Release("r0");
  ASSERT_TRUE(AwaitCompletions(1));
  Tick();
  EXPECT_EQ(SnackBar(), VotingScreen::ThankYouStatus);
  EXPECT_TRUE(voting->alreadyVoted);
  RunFor(0.1);
  EXPECT_TRUE(Highlight().yourVote->ActiveSelf());
}

TEST_F(VoteSubmissionTest, FailedPostRestoresTheNotVotedStateAndAllowsAnotherVote) {
  struct Case {
    const char* what;
    int status;
    bool unreachable;
  };
  // The last case never reaches the capture server, so its 200 plays no part; the failure comes
  // from the connection.
  for (const Case c : {Case{"server error", 500, false}, Case{"voting over", 409, false},
                       Case{"no server", 200, true}}) {
    completions.clear();
    capture.AnswerWith(c.status);
    if (c.unreachable) runtime.GetContext().Get<Settings>().gameServerUrl = "http://127.0.0.1:1";
    Vote();
    ASSERT_TRUE(AwaitCompletions(1)) << c.what;
    EXPECT_EQ(completions, (std::vector<bool>{false})) << c.what;
    // Past the confirmation's fade of the button, whose end makes it untappable until the next
    // refresh gives the not-voted state back.
    RunFor(0.6);
    EXPECT_EQ(AcceptedMark(), -1) << c.what;
    // The local choice outlives a failed post, so it alone does not mean the user has voted; the
    // accepted mark does.
    EXPECT_EQ(LocalVote(), "r0") << c.what;
    EXPECT_FALSE(voting->alreadyVoted) << c.what;
    EXPECT_EQ(SnackBar(), VotingScreen::InProgressStatus) << c.what;
    EXPECT_TRUE(Highlight().VoteButtonTakesTaps()) << c.what;
  }
  // The last case left an unreachable address behind.
  runtime.GetContext().Get<Settings>().gameServerUrl = capture.Url();
  capture.AnswerWith(200);
  completions.clear();
  // Moves from r0 to r1, so the stored choice below can only come from the new vote.
  Wheel().TurnOneSlot(false);
  Settle(1);
  Vote();
  EXPECT_EQ(LocalVote(), "r1");
  ASSERT_TRUE(AwaitCompletions(1));
  EXPECT_EQ(completions, (std::vector<bool>{true}));
  EXPECT_EQ(AcceptedMark(), 0);
}

TEST_F(VoteSubmissionTest, TwoQuickVotesCompleteInEitherOrder) {
  for (const bool firstBack : {false, true}) {
    completions.clear();
    // Without this the mark from the first round would leave the screen in its voted state, and no
    // vote could be cast.
    preferences->DeleteKey(Target);
    // Posts pile up over the rounds: the second starts with 2 and waits for 4.
    const std::size_t before = capture.Posts().size();
    capture.HoldAll();
    SetAngle(0);
    Settle(1);
    Vote();
    Tick();
    Wheel().TurnOneSlot(false);
    Settle(1);
    ASSERT_TRUE(Highlight().VoteButtonTakesTaps());
    Vote();
    ASSERT_TRUE(capture.WaitPosts(before + 2));
    EXPECT_EQ(LocalVote(), "r1");
    const char* first = firstBack ? R"("input":"r0")" : R"("input":"r1")";
    const char* second = firstBack ? R"("input":"r1")" : R"("input":"r0")";
    capture.Release(first);
    ASSERT_TRUE(AwaitCompletions(1));
    // Leaves time for a wrongly released second answer to show up before the count is checked.
    RunFor(0.2);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(AcceptedMark(), 0);
    capture.Release(second);
    ASSERT_TRUE(AwaitCompletions(2));
    EXPECT_EQ(completions, (std::vector<bool>{true, true}));
    EXPECT_EQ(AcceptedMark(), 0);
    // The last choice cast stays, even when its answer came first.
    EXPECT_EQ(LocalVote(), "r1");
  }
}

// The same screen against the reference server, with its own secrets and its own feed.
class ReferenceVoteTest : public VotingFixture {
 protected:
  TempFolder serverFolder;
  platform::WallClock serverClock;
  // Declared after the folder and the clock it uses, so it is destroyed before them.
  std::unique_ptr<server::ReferenceServer> reference;

  void SetUp() override {
    VotingFixture::SetUp();
    // Same instant as the runtime's clock, so the time in the signed request agrees with the
    // server's.
    serverClock.SetFixed(Now);
    server::ServerOptions options;
    options.dataDir = serverFolder.Path();
    options.clock = &serverClock;
    std::string error;
    reference = server::ReferenceServer::Start(options, &error);
    ASSERT_TRUE(reference) << error;
    Settings settings = Settings::ForServerRoot(reference->RootUrl());
    settings.gameServerSecret = reference->GetSecrets().gameServerSecret;
    settings.headshotPlaceholderUrl.clear();
    runtime.GetContext().Get<Settings>() = settings;
    BuildScreen();
  }
  void TearDown() override {
    VotingFixture::TearDown();
    // The server may be null, since TearDown also runs after a failed assertion in SetUp.
    if (reference) reference->Stop();
  }

  TargetsDataModel ServerFeed() {
    httplib::Client client("127.0.0.1", reference->Port());
    auto result = client.Get("/files/targets.json");
    // An empty model makes VotesFor return -1, which differs from a real count of 0.
    if (!result || result->status != 200) return {};
    return platform::ParseJson<TargetsDataModel>(result->body).Value;
  }
  static int VotesFor(const TargetsDataModel& model, const std::string& target,
                      const std::string& response) {
    for (const targets& t : model.targets) {
      if (t.targetName != target) continue;
      for (const responses& r : t.responses) {
        if (r.response == response) return r.votes;
      }
    }
    return -1;
  }
};

TEST_F(ReferenceVoteTest, VoteReachesTheServerWithASignatureItAccepts) {
  feed = ServerFeed();
  std::string live;
  for (const targets& t : feed.targets) {
    // The feed's times are in milliseconds and Now is in seconds. If several targets are open, the
    // last one wins.
    if (t.startTime / 1000 < Now && Now < t.endTime / 1000) live = t.targetName;
  }
  ASSERT_FALSE(live.empty());
  voting->ShowScreen.Raise();
  voting->SetTargetName(live);
  voting->TargetDataModelReceived.Raise(feed);
  Settle(1);
  const std::string response = Highlight().potentialResponse;
  ASSERT_FALSE(response.empty());
  const int before = VotesFor(feed, live, response);

  // The first press opens the confirmation window and the second confirms; the release between
  // them makes the second a new press.
  runtime.GetInput().PressKey(KeyCode::Return);
  Tick();
  runtime.GetInput().ReleaseKey(KeyCode::Return);
  Tick();
  ASSERT_TRUE(Highlight().ConfirmationWindowOpen());
  runtime.GetInput().PressKey(KeyCode::Return);
  Tick();
  runtime.GetInput().ReleaseKey(KeyCode::Return);

  // The mark appears only once the answer is in, so the feed read below already includes the vote.
  ASSERT_TRUE(RunUntil([&] { return preferences->GetInt(live, -1) == 0; }));
  EXPECT_EQ(preferences->GetString("vote-" + live), response);
  // A response missing from both feeds fails as well: -1 is compared with -1 + 1 = 0.
  EXPECT_EQ(VotesFor(ServerFeed(), live, response), before + 1);
  Tick();
  EXPECT_EQ(SnackBar(), VotingScreen::ThankYouStatus);
}

}  // namespace
}  // namespace touchline::testing
