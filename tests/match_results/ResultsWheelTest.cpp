#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "module/match/scene/ResultsScreenLayout.h"
#include "module/match/ui/MatchCardDataTrigger.h"
#include "tests/match_results/ResultsFixture.h"

namespace touchline::testing {
namespace {

using platform::KeyCode;
using platform::PointerEventData;

// ---- The layout of a feed -------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  int live;
  int finished;
  int upcoming;
  // The finished match each slot shows, -1 for a slot that is off.
  std::vector<int> slots;
  bool fixed;
  float rotation;
};

class ResultsLayoutTest : public ResultsFixture,
                          public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ResultsLayoutTest, FeedLaysTheFinishedMatchesOutOnTheSlots) {
  const LayoutCase& c = GetParam();
  StartResults();
  int liveFound = 0;
  Controller().LiveGameFound.Subscribe(Results(), [&](const std::string&) { ++liveFound; });
  std::vector<targets> feed;
  for (int i = 0; i < c.live; ++i)
    feed.push_back(Game("live" + std::to_string(i), MatchState::Live));
  for (targets& game : FinishedGames(c.finished)) feed.push_back(game);
  for (int i = 0; i < c.upcoming; ++i) {
    feed.push_back(Game("later" + std::to_string(i), MatchState::Upcoming));
  }
  FeedArrives(Feed(feed));
  Tick();

  std::vector<std::string> expected;
  for (int m : c.slots) expected.push_back(m < 0 ? "" : "m" + std::to_string(m));
  EXPECT_EQ(SlotTargets(), expected);
  EXPECT_EQ(Results().totalMatchCardValidToShow, c.finished);
  EXPECT_EQ(Carousel().IsFixedRotation, c.fixed);
  EXPECT_NEAR(Carousel().CurrentRotation(), c.rotation, 1e-3);
  EXPECT_EQ(liveFound, c.live);
  EXPECT_EQ(Results().isAtleastOneGameLive, c.live > 0);

  // A fixed wheel ignores drags; a free one turns.
  PointerEventData drag;
  drag.delta = {0, 50};
  Carousel().OnBeginDrag(drag);
  Carousel().OnDrag(drag);
  EXPECT_EQ(std::abs(Carousel().CurrentRotation() - c.rotation) > 1, !c.fixed);
}

const LayoutCase Layouts[] = {
    {"OnlyUpcomingShowsNothing", 0, 0, 3, std::vector<int>(12, -1), true, 0},
    {"One", 0, 1, 1, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, true, 0},
    {"TwoTurnedByTwenty", 0, 2, 0, {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, true, 20},
    {"ThreeOnSlotsZeroOneAndEleven",
     0,
     3,
     0,
     {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2},
     true,
     8},
    {"OneLiveAndFiveFinishedFillEverySlotByKModFive",
     1,
     5,
     0,
     {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1},
     false,
     8},
    {"EightShowTheFirstSixAndTheLastSix", 0, 8, 2, {0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 6, 7}, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Results, ResultsLayoutTest, ::testing::ValuesIn(Layouts),
                         [](const auto& param) { return std::string(param.param.name); });

class ResultsWheelTest : public ResultsFixture {
 protected:
  // The shown card nearest to a point of the ring, by its angle round the ring's centre.
  MatchCardView* CardAt(float degrees) {
    const platform::Vector3 centre = Results().wheel.Get()->GetTransform().Position();
    MatchCardView* nearest = nullptr;
    float best = 360;
    for (MatchCardView* card : Results().CarouselCards) {
      if (!card->GetObject().ActiveSelf()) continue;
      const platform::Vector3 at = card->GetTransform().Position();
      const float angle = std::atan2(at.y - centre.y, at.x - centre.x) / platform::DegToRad;
      const float off = std::abs(std::remainder(angle - degrees, 360.0f));
      if (off < best) {
        best = off;
        nearest = card;
      }
    }
    return nearest;
  }
  std::string ShownAt(float degrees) {
    MatchCardView* card = CardAt(degrees);
    return card != nullptr && card->CurrentDataModel ? card->CurrentDataModel->TargetName : "";
  }
  void Press(KeyCode key) {
    runtime.GetInput().PressKey(key);
    Tick();
    runtime.GetInput().ReleaseKey(key);
    Tick();
  }
};

// The window of matches the ring shows must stay one run of consecutive matches however far it
// is turned: the front card and its two neighbours show n, n + 1 above and n - 1 below.
TEST_F(ResultsWheelTest, TwentyMatchesScrollByInOrderEachOncePerTurnBothWays) {
  constexpr int N = 20;
  StartResults();
  FeedArrives(Feed(FinishedGames(N)));
  Settle(1.5);
  const float front = scenes::ResultsWheelGeometry::FrontDegrees;
  const auto name = [](int m) { return "m" + std::to_string((m % N + N) % N); };
  ASSERT_EQ(ShownAt(front), "m0");

  for (const bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    std::vector<std::string> fronts;
    for (int step = 1; step <= N; ++step) {
      Press(clockwise ? KeyCode::Up : KeyCode::Down);
      RunFor(1.1);
      const int expected = clockwise ? -step : step;
      ASSERT_EQ(ShownAt(front), name(expected)) << "step " << step;
      EXPECT_EQ(ShownAt(front - 30), name(expected + 1)) << "above, step " << step;
      EXPECT_EQ(ShownAt(front + 30), name(expected - 1)) << "below, step " << step;
      fronts.push_back(ShownAt(front));
    }
    // Back at the first match after one full round of the list, each match seen once.
    EXPECT_EQ(fronts.back(), "m0");
    std::sort(fronts.begin(), fronts.end());
    EXPECT_EQ(std::unique(fronts.begin(), fronts.end()), fronts.end());
  }
}

TEST_F(ResultsWheelTest, DragTurnsByATenthOfADegreePerPixelAndReleasesSpinOutWithoutSnapping) {
  StartResults();
  FeedArrives(Feed(FinishedGames(8)));
  Settle();
  AllResultCarousel& wheel = Carousel();
  wheel.RotateCarouselToAngle(100);

  PointerEventData data;
  data.delta = {0, 100};  // upward, capped at 60 pixels
  wheel.OnBeginDrag(data);
  wheel.OnDrag(data);
  EXPECT_NEAR(wheel.CurrentRotation(), 94, 1e-3);
  EXPECT_TRUE(wheel.SpinningClockwise);
  EXPECT_TRUE(wheel.isDraggingUp);

  struct Release {
    float pixelsPerSecond;
    float spin;
  };
  const Release releases[] = {
      {3000, -50},    // v = 10
      {60000, -150},  // v capped at 30
      {-1500, 25},    // downward
      {60, 0},        // v = 0.2: too slow to spin
  };
  for (const Release& release : releases) {
    SCOPED_TRACE(release.pixelsPerSecond);
    wheel.RotateCarouselToAngle(180);
    PointerEventData press;
    press.position = {300, 600};
    wheel.OnBeginDrag(press);
    RunFor(0.5);
    PointerEventData end;
    end.position = {300, 600 + release.pixelsPerSecond * 0.5f};
    wheel.OnEndDrag(end);
    EXPECT_EQ(wheel.rotationTween.IsRunning(), release.spin != 0);
    RunFor(0.5);
    if (release.spin != 0) {
      EXPECT_TRUE(wheel.rotationTween.IsRunning()) << "a second's spin";
    }
    RunFor(0.6);
    // No snap: the wheel rests where the spin ends, off any card slot.
    EXPECT_NEAR(wheel.CurrentRotation(), 180 + release.spin, 0.01);
    EXPECT_FALSE(wheel.autoRotateAdjustTween.IsRunning());
  }
}

TEST_F(ResultsWheelTest, UpAndDownTurnOneCardOnlyWhileTheResultsAreInFront) {
  StartResults();
  FeedArrives(Feed(FinishedGames(8)));
  Settle(1.5);
  const float start = Carousel().CurrentRotation();
  Press(KeyCode::Up);
  RunFor(1.1);
  EXPECT_NEAR(std::remainder(Carousel().CurrentRotation() - start, 360.0f), -30, 0.01);
  Press(KeyCode::Down);
  Press(KeyCode::Down);
  RunFor(1.1);
  const float turned = std::remainder(Carousel().CurrentRotation() - start, 360.0f);
  EXPECT_GT(turned, 0) << "down turns the other way";

  // Under the winners popup, and behind another screen, the keys leave the wheel alone.
  const float before = Carousel().CurrentRotation();
  Results().multipleWinnerView.Get()->ShowMultipleWinner();
  Press(KeyCode::Up);
  Results().multipleWinnerView.Get()->HideMultipleWinner();
  Settle();
  Controller().OnShowLeaderboardScreen();
  Settle();
  Press(KeyCode::Down);
  RunFor(1.1);
  EXPECT_EQ(Carousel().CurrentRotation(), before);
}

// ---- Post mode ------------------------------------------------------------------------------

TEST_F(ResultsWheelTest, FeedWithoutAMatchInProgressEverPutsTheControllerInPostMode) {
  StartResults();
  FeedArrives(Feed(FinishedGames(2)));
  Settle(1.5);
  Controller().OnShowLeaderboardScreen();
  Settle();
  ASSERT_EQ(Controller().CurrentScreen(), MotmScreen::Leaderboard);
  // Straight to the screen: on the leaderboard the controller itself only keeps a feed.
  Results().TargetDataModelReceived.Raise(Feed({Game("later", MatchState::Upcoming)}));
  EXPECT_EQ(Controller().CurrentScreen(), MotmScreen::AllResult);

  // Once a match has been in progress the results no longer ask for post mode.
  Results().TargetDataModelReceived.Raise(Feed({Game("live", MatchState::Live)}));
  Settle(1.5);
  Controller().OnShowLeaderboardScreen();
  Settle();
  Results().TargetDataModelReceived.Raise(Feed({Game("later", MatchState::Upcoming)}));
  EXPECT_EQ(Controller().CurrentScreen(), MotmScreen::Leaderboard);
}

}  // namespace
}  // namespace touchline::testing
