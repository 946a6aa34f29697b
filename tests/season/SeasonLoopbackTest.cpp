// The season vote against servers on loopback: the reference server's pictures, feed and vote
// (with a fault on the vote's path), and a scripted server holding the feed back to show which
// of two pending requests the screen hears of.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "module/match/ui/Carousel.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/RawImage.h"
#include "tests/match_data/ScriptedServer.h"
#include "tests/match_shell/ServedShellFixture.h"
#include "tests/season/SeasonFixture.h"

namespace touchline::testing {
namespace {

class SeasonLoopbackTest : public ServedShellFixture<SeasonFixture> {
 protected:
  static constexpr const char* VotePath = "/season/argame2/score";

  // Runs frames until `condition` holds. The clock moves only while no download is under way:
  // frames run far faster than real time, and a feed asked for every 2 s of that clock would
  // otherwise always be dropped by the next request before it could arrive.
  bool Await(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const platform::HttpClient& http = runtime.GetSystem<platform::HttpClient>();
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Tick(http.ActiveTransfers() == 0 ? 1.0 / 60.0 : 0.0);
    }
    return true;
  }

  // Past the cover and the instructions, on the wheel of the server's feed.
  void ReachServedWheel() {
    StartSeason();
    ASSERT_TRUE(Await([&] { return CoverLifted() && !Voting().PlayerCardData().empty(); }));
    Tap("exitInstruction");
    Settle(1);
    ASSERT_FALSE(Highlight().potentialResponse.empty());
  }

  // Confirms the highlighted player; gives its response id.
  std::string VoteForTheHighlightedPlayer() {
    const std::string pick = Highlight().potentialResponse;
    Highlight().OnClickVote();
    Settle(0.3);
    Tap("confirmButton");
    return pick;
  }

  int VotesFor(const std::string& response) {
    const TargetsDataModel* feed = Voting().TargetDataModel();
    if (feed == nullptr) return -1;
    for (const targets& target : feed->targets) {
      for (const responses& answer : target.responses) {
        if (answer.response == response) return answer.votes;
      }
    }
    return -1;
  }
  // Feeds arrive until the pick has that many votes in them.
  bool AwaitVotes(const std::string& pick, int votes) {
    return Await([&] { return VotesFor(pick) == votes; });
  }
};

TEST_F(SeasonLoopbackTest, AnAcceptedVoteCountsInTheFeedAndStaysFinalOnTheNextRun) {
  ReachServedWheel();
  EXPECT_FALSE(logged.Contains(CanvasControllerPots::PicturesMissingMessage));
  EXPECT_FALSE(Voting().alreadyVoted);
  const std::string pick = Highlight().potentialResponse;
  const int before = VotesFor(pick);

  VoteForTheHighlightedPlayer();
  // Kept on the device before anything is sent.
  EXPECT_EQ(preferences->GetString("pots", ""), pick);
  ASSERT_TRUE(Await([&] { return logged.Contains(VotingScreenPots::RequestCompleteMessage); }));
  EXPECT_EQ(preferences->GetInt(SeasonTarget, -1), 0);

  ASSERT_TRUE(AwaitVotes(pick, before + 1));
  Settle(0.3);
  EXPECT_TRUE(Voting().alreadyVoted);
  EXPECT_EQ(Group("snackbarCG").Alpha(), 1.0f);
  EXPECT_TRUE(Highlight().yourVote->ActiveSelf());

  RestartSeason();
  ASSERT_TRUE(Await([&] { return !Voting().PlayerCardData().empty(); }));
  EXPECT_TRUE(Voting().alreadyVoted);
  EXPECT_FALSE(Highlight().VoteButtonTakesTaps());
  EXPECT_EQ(VotesFor(pick), before + 1);
}

TEST_F(SeasonLoopbackTest, AVoteTheServerRefusesIsNotKeptAndIsOfferedAgain) {
  server->SetFault(VotePath, server::Fault{});  // a 503
  ReachServedWheel();
  const std::string pick = Highlight().potentialResponse;
  const int before = VotesFor(pick);

  VoteForTheHighlightedPlayer();
  EXPECT_EQ(preferences->GetString("pots", ""), pick);  // final while the post is under way
  ASSERT_TRUE(Await([&] { return logged.Contains("Vote request complete: failed"); }));
  EXPECT_EQ(preferences->GetString("pots", "unset"), "");
  EXPECT_EQ(preferences->GetInt(SeasonTarget, -1), -1);
  EXPECT_TRUE(logged.Contains("the server did not take the season vote"));
  Settle(0.5);
  EXPECT_EQ(Group("snackbarCG").Alpha(), 0.0f);

  // The next feed offers the vote again.
  ASSERT_TRUE(Await([&] { return !Voting().alreadyVoted && Highlight().VoteButtonTakesTaps(); }));
  EXPECT_EQ(VotesFor(pick), before);

  server->ClearFaults();
  VoteForTheHighlightedPlayer();
  ASSERT_TRUE(Await([&] { return logged.Contains(VotingScreenPots::RequestCompleteMessage); }));
  EXPECT_EQ(preferences->GetString("pots", ""), pick);
  EXPECT_EQ(preferences->GetInt(SeasonTarget, -1), 0);
  ASSERT_TRUE(AwaitVotes(pick, before + 1));
  EXPECT_TRUE(Voting().alreadyVoted);
}

// Turning the wheel a lap each way shows every one of the server's 26 players once, also when
// the pictures come after the loading check has lifted the cover (and the instructions were
// hidden again by their arrival, with no "Vote now" tapped).
class SeasonWheelLapTest : public SeasonLoopbackTest, public ::testing::WithParamInterface<bool> {
 protected:
  static constexpr int Players = 26;

  // The names the highlight shows at the start and after each of `turns` turns one way.
  std::vector<std::string> Lap(bool clockwise, int turns) {
    std::vector<std::string> names{Highlight().currentPlayerName};
    for (int i = 0; i < turns; ++i) {
      Carousel::Instance(runtime)->TurnOneSlot(clockwise);
      Settle(0.6);
      names.push_back(Highlight().currentPlayerName);
    }
    return names;
  }
};

TEST_P(SeasonWheelLapTest, EveryPlayerOnceALapBothWays) {
  const bool latePictures = GetParam();
  if (latePictures) {
    // The two come as a pair: holding one back holds both.
    server->SetFault("/files/img/season/background.png",
                     server::Fault{server::FaultKind::Delay, 503, std::chrono::milliseconds(6000)});
    StartSeason();
    // The check lifts the cover at 5 s and shows the instructions; the pictures come later.
    RunFor(CanvasControllerPots::LoadingCheckSeconds + 0.5);
    ASSERT_TRUE(logged.Contains(CanvasControllerPots::PicturesMissingMessage));
    ASSERT_TRUE(Await([&] {
      return Get<platform::RawImage>("bg").Texture() != nullptr && !InstructionsShown() &&
             !Voting().PlayerCardData().empty();
    }));
    Settle(1);
  } else {
    ReachServedWheel();
  }
  ASSERT_EQ(Voting().PlayerCardData().size(), static_cast<std::size_t>(Players));

  for (const bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    const std::vector<std::string> names = Lap(clockwise, Players);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end() - 1).size(),
              static_cast<std::size_t>(Players))
        << "a player missing from the lap";
    EXPECT_EQ(names.back(), names.front()) << "a lap ends where it began";
  }
}

INSTANTIATE_TEST_SUITE_P(Season, SeasonWheelLapTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "LatePictures" : "OnTime"; });

// The feed is asked for every 2 s whether or not the last answer is in; each request drops the
// one before it, so of two answers the older is never read.
class SeasonFeedOrderTest : public SeasonFixture {
 protected:
  static constexpr const char* FeedPath = "/season/argame2/brindles/questions";
  static constexpr const char* BoardPath = "/season/argame2/scores/leaderboard/soccerar";

  ScriptedServer scripted;
  int feeds = 0;
  int boards = 0;

  void SetUp() override {
    ASSERT_TRUE(scripted.Running());
    SeasonFixture::SetUp();
    settings.seasonServerUrl = scripted.Url("/season");
    scripted.Reply(FeedPath, R"({"targets": [{"targetName": "pots",
      "metaData": {"gameId": "Player of the Season"},
      "responses": [{"response": "r0", "votes": 3, "metaData": {"playerName": "Player 0"}}]}]})");
    scripted.Reply(BoardPath, R"({"scores": []})");
  }

  void RunTo(double seconds) {
    while (runtime.Time() < seconds) Tick();
  }
};

TEST_F(SeasonFeedOrderTest, AFeedAskedForWhileOneIsPendingDropsTheOlderRequest) {
  scripted.Hold(FeedPath);
  StartSeason();
  Dispatcher().PotsDataModelReceived.Subscribe(Controller(), [&](const auto&) { ++feeds; });
  Fetcher().SoccerLeaderboardMessageReceived.Subscribe(Controller(),
                                                       [&](const auto&) { ++boards; });
  const double start = runtime.Time();
  RunTo(start + 1.1);
  ASSERT_TRUE(scripted.WaitRequests(FeedPath, 1));
  RunTo(start + 3.1);
  ASSERT_TRUE(scripted.WaitRequests(FeedPath, 2));

  scripted.Release(FeedPath);
  ASSERT_TRUE(scripted.WaitAnswered(FeedPath, 2));
  // The clock stands still, so no third request comes. The newer answer is read; then a
  // request without stop-all, answered at once, gives the older one time to show, if it could.
  ASSERT_TRUE(RunUntil([&] { return feeds > 0; }, std::chrono::seconds(10), 0));
  Fetcher().SoccerLeaderBoardData.Raise();
  ASSERT_TRUE(RunUntil([&] { return boards > 0; }, std::chrono::seconds(10), 0));
  RunUntil([] { return false; }, std::chrono::milliseconds(200), 0);
  EXPECT_EQ(feeds, 1);
  EXPECT_EQ(Voting().PlayerCardData().size(), 1u);
}

}  // namespace
}  // namespace touchline::testing
