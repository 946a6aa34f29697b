// The match game follows the match while a fan has it open, against the reference server on
// loopback and the virtual clock: a kick-off, a final whistle, other fans' votes and a failing
// server, each met by a fan who stays where they are.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "module/common/UnixSeconds.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/ui/Carousel.h"
#include "module/match/ui/MatchCardView.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/match_shell/FanVisitFixture.h"

namespace touchline::testing {
namespace {

using S = MotmScreen;

constexpr const char* UpcomingMatch = "match-08";
constexpr const char* FeedPath = "/files/targets.json";

class LiveRefreshLoopbackTest : public FanVisitFixture {
 protected:
  int refreshArrivals = 0;

  // Counts the feeds that arrive from the refresh, once the scene is there and no refresh that
  // came due while it started is still on its way.
  void CountRefreshes() {
    ASSERT_TRUE(AwaitIo([&] { return !Fetcher().FeedRequestInFlight(); }));
    DataFetcher* fetcher = DataFetcher::Instance(runtime);
    DataDispatcher::Instance(runtime)->TargetDataModelReceived.Subscribe(
        Controller(), [this, fetcher](const TargetsDataModel&) {
          if (fetcher->IsRefreshArrival()) ++refreshArrivals;
        });
  }

  DataFetcher& Fetcher() { return *DataFetcher::Instance(runtime); }

  // One refresh interval on the virtual clock; then the refresh's answer, waited for without
  // moving the clock, so that no further refresh comes due meanwhile.
  void RefreshOnce() {
    const int before = refreshArrivals;
    RunFor(static_cast<double>(Fetcher().RefreshSeconds()), 0.25);
    ASSERT_TRUE(AwaitIo([&] { return !Fetcher().FeedRequestInFlight(); }));
    ASSERT_EQ(refreshArrivals, before + 1) << "the feed did not change";
  }
  bool AwaitIo(const std::function<bool()>& condition) {
    return RunUntil(condition, std::chrono::seconds(30), 0);
  }

  bool Quiet() { return runtime.GetSystem<platform::HttpClient>().ActiveTransfers() == 0; }

  bool PredictOffered() {
    platform::Image* predict = Header().predict.Get();
    return predict != nullptr && predict->GetObject().ActiveSelf();
  }

  // The responses of a target of the feed the controller holds; none when it is not there.
  std::vector<responses> Responses(const std::string& name) {
    for (const targets& target : Controller().currentTargetsDataModel->targets) {
      if (target.targetName == name) return target.responses;
    }
    ADD_FAILURE() << "no " << name << " in the feed";
    return {};
  }
};

TEST_F(LiveRefreshLoopbackTest, AKickOffOffersPredictWithinOneIntervalAndTheFanStaysOnTheResults) {
  StartPost();
  CountRefreshes();
  ASSERT_FALSE(PredictOffered());
  ASSERT_TRUE(ServerRequests(*server).StartMatch(UpcomingMatch));
  RefreshOnce();
  Settle();
  EXPECT_TRUE(Controller().IsGameLive);
  EXPECT_TRUE(PredictOffered());
  EXPECT_EQ(preferences->GetString("current_game"), UpcomingMatch);
  EXPECT_EQ(Controller().CurrentScreen(), S::AllResult);
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::AllResult}));

  // The offer leads to the match's voting screen.
  TapMenu("predict");
  Settle();
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Voting}));
  EXPECT_EQ(Voting().targetName, UpcomingMatch);
}

TEST_F(LiveRefreshLoopbackTest, AFanWaitingOnTheVotingScreenForTheKickOffGetsTheMatchsWheel) {
  StartPost();
  CountRefreshes();
  Tap("leftTab");
  Settle();
  ASSERT_EQ(Group("emptyState").Alpha(), 1.0f);
  ASSERT_EQ(Get<platform::Text>("emptyTitle").Value(), "Matchday 8");
  ASSERT_TRUE(ServerRequests(*server).StartMatch(UpcomingMatch));
  RefreshOnce();
  Settle();
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Voting}));
  EXPECT_EQ(Voting().targetName, UpcomingMatch);
  EXPECT_EQ(Group("emptyState").Alpha(), 0.0f);
  EXPECT_EQ(Group("Carousel").Alpha(), 1.0f);
}

TEST_F(LiveRefreshLoopbackTest, TheOpenLeaderboardAsksAgainOnlyWhenTheFeedChanged) {
  StartPost();
  CountRefreshes();
  Tap("rightTab");
  Settle();
  ASSERT_EQ(ShownScreens(), (std::set<S>{S::Leaderboard}));
  const std::string standings = "GET /game/argame2/scores/leaderboard/Overall ";
  ASSERT_TRUE(AwaitIo([&] { return Served(standings) == 1; }));

  // Unchanged: a 304, and the standings are not asked for again.
  RunFor(static_cast<double>(Fetcher().RefreshSeconds()), 0.25);
  ASSERT_TRUE(AwaitIo([&] { return !Fetcher().FeedRequestInFlight(); }));
  EXPECT_EQ(Served(standings), 1);

  ASSERT_TRUE(ServerRequests(*server).StartMatch(UpcomingMatch));
  RefreshOnce();
  ASSERT_TRUE(AwaitIo([&] { return Quiet() && Served(standings) >= 2; }));
  EXPECT_EQ(Served(standings), 2);
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Leaderboard}));
}

TEST_F(LiveRefreshLoopbackTest, AFinalWhistleShowsTheWinnersAndLeavesTheFanOnTheVotingScreen) {
  StartLive();
  CountRefreshes();
  ASSERT_TRUE(ServerRequests(*server).FinishMatch(LiveMatch, R"(["hrb-07"])"));
  RefreshOnce();
  Settle();
  EXPECT_FALSE(Controller().IsGameLive);
  EXPECT_FALSE(PredictOffered());
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Voting}));
  EXPECT_EQ(Voting().targetName, LiveMatch);
  // Over once the wall clock is past the whistle's second.
  EXPECT_TRUE(AwaitIo(
      [&] { return Get<platform::Text>("snackBarText").Value() == VotingScreen::OverStatus; }));

  std::string scorer;
  for (const responses& answer : Responses(LiveMatch)) {
    if (answer.response == "hrb-07") scorer = answer.metaData.playerName;
  }
  ASSERT_FALSE(scorer.empty());
  TapMenuAndLetItClose("allResults");
  ASSERT_EQ(ShownScreens(), (std::set<S>{S::AllResult}));
  const MatchCardView* card = nullptr;
  for (const MatchCardView* slot : Results().CarouselCards) {
    if (slot->GetObject().ActiveSelf() && slot->CurrentDataModel &&
        slot->CurrentDataModel->TargetName == LiveMatch) {
      card = slot;
    }
  }
  ASSERT_NE(card, nullptr) << "no card shows the match that ended";
  const auto& winners = card->CurrentDataModel->Winners;
  ASSERT_TRUE(winners && winners->size() == 1u);
  EXPECT_EQ(winners->front().Name, scorer);
}

TEST_F(LiveRefreshLoopbackTest, ADragGoesOnThroughARefreshAndTheSharesFollowTheVotes) {
  StartLive();
  CountRefreshes();
  Carousel& wheel = *Carousel::Instance(runtime);
  platform::Input& input = runtime.GetInput();
  platform::Vector2 finger{200, 900};
  const auto move = [&](float dy) {
    finger.y += dy;
    input.PointerMoveTo(finger);
    Tick();
  };
  input.PointerDownAt(finger);
  Tick();
  for (int i = 0; i < 5; ++i) move(20);
  const float held = wheel.CurrentRotation();
  ASSERT_NE(held, 0.0f) << "the drag did not turn the wheel";

  // Another fan votes for the first player; the refresh brings it while the finger is down.
  const PlayerCarouselCardModel first = Voting().PlayerCardData()[0];
  ASSERT_TRUE(ServerRequests(*server).Vote("other-fan", LiveMatch, first.ResponseID,
                                           UnixSecondsText(runtime.GetWallClock())));
  RefreshOnce();
  EXPECT_FLOAT_EQ(wheel.CurrentRotation(), held) << "the refresh moved the wheel";
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Voting}));

  int total = 0;
  int votes = 0;
  for (const responses& answer : Responses(LiveMatch)) {
    total += answer.votes;
    if (answer.response == first.ResponseID) votes = answer.votes;
  }
  Tick();  // the voting screen's own refresh counts the votes again
  Tick();
  const auto share =
      static_cast<int>(std::floor(static_cast<float>(votes) / static_cast<float>(total) * 100.0f));
  EXPECT_EQ(Voting().totalVotes, total);
  EXPECT_EQ(Voting().PlayerCardData()[0].VoteScore, std::to_string(share));

  // The same drag turns the wheel on: 40 pixels up, 4 degrees the clockwise way.
  move(20);
  move(20);
  EXPECT_NEAR(wheel.CurrentRotation(), std::fmod(held - 4.0f + 360.0f, 360.0f), 0.01f);
  input.PointerUpAt(finger);
  Settle();
}

TEST_F(LiveRefreshLoopbackTest, AFailedRefreshKeepsTheScreenAndTheSavedFeedAndTheNextOneAsksAgain) {
  StartPost();
  CountRefreshes();
  const std::optional<std::string> saved = saves->LoadString("targets");
  const int finished = Results().totalMatchCardValidToShow;
  server->SetFault(FeedPath, server::Fault{server::FaultKind::Status, 503});
  logged.Clear();
  RunFor(static_cast<double>(Fetcher().RefreshSeconds()), 0.25);
  ASSERT_TRUE(AwaitIo([&] { return !Fetcher().FeedRequestInFlight(); }));
  Settle();
  int failures = 0;
  for (const auto& line : logged.Lines()) {
    failures += line.message.find("targets feed request failed") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(logged.Lines().size(), 1u) << "one line for the failed refresh, nothing else";
  EXPECT_EQ(saves->LoadString("targets"), saved);
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::AllResult}));
  EXPECT_EQ(Results().totalMatchCardValidToShow, finished);

  server->ClearFaults();
  ASSERT_TRUE(server->AwaitLoggedRequests());
  serverLines.Clear();
  RunFor(static_cast<double>(Fetcher().RefreshSeconds()), 0.25);
  ASSERT_TRUE(AwaitIo([&] { return !Fetcher().FeedRequestInFlight(); }));
  ASSERT_TRUE(server->AwaitLoggedRequests());
  bool answered = false;
  for (const auto& line : serverLines.Lines()) {
    answered = answered || line.message.starts_with(std::string("GET ") + FeedPath + " 304");
  }
  EXPECT_TRUE(answered) << "the next interval asks again, for the feed it kept";
}

}  // namespace
}  // namespace touchline::testing
