/*
 * Runs GoalKeeperMove in fixed steps of simulated time and checks its moves along z: their bounds,
 * pace, easing and restart. MakeKeeper seeds the random source, places the keeper and sets its
 * bounds before the first frame, because that frame already starts a move. The tests then follow
 * MovesStarted to notice a new move and read Target and the position around it. The last test
 * checks the random range on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "module/soccer/GoalKeeperMove.h"
#include "platform/runtime/Random.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

constexpr double Frame = 1.0 / 60.0;

class GoalKeeperMoveTest : public RuntimeFixture {
 protected:
  platform::Object* keeperObject = nullptr;
  GoalKeeperMove* keeper = nullptr;

  void MakeKeeper(float minLeft, float maxRight, unsigned seed) {
    runtime.GetContext().Get<platform::Random>().Seed(seed);
    keeperObject = &Make("GoalKeeper");
    // x and y are not zero, so a move that wrote to them would show. z starts at 0, the place
    // Restart returns to.
    keeperObject->GetTransform().SetLocalPosition({0.25f, 0.75f, 0});
    keeper = &keeperObject->AddComponent<GoalKeeperMove>();
    keeper->minLeft = minLeft;
    keeper->maxRight = maxRight;
  }
  platform::Vector3 Position() const { return keeperObject->GetTransform().LocalPosition(); }
  float Z() const { return Position().z; }
};

TEST_F(GoalKeeperMoveTest, TargetsStayInTheBoundsAndOnlyZMovesOverManyMoves) {
  for (unsigned seed : {1u, 7u, 2024u}) {
    MakeKeeper(-1.5f, 0.5f, seed);
    // Start values far outside the bounds, so the first target replaces both.
    float lowest = 1e9f, highest = -1e9f;
    int seenMoves = 0;
    // 9000 frames of a sixtieth of a second make 150 seconds.
    for (int frame = 0; frame < 60 * 150; ++frame) {
      Tick(Frame);
      if (keeper->MovesStarted() != seenMoves) {
        seenMoves = keeper->MovesStarted();
        lowest = std::min(lowest, keeper->Target());
        highest = std::max(highest, keeper->Target());
      }
      // Holds from the first frame because the starting z of 0 lies between the bounds.
      ASSERT_GE(Z(), -1.5f);
      ASSERT_LE(Z(), 0.5f);
      ASSERT_EQ(Position().x, 0.25f);
      ASSERT_EQ(Position().y, 0.75f);
    }
    // One move a second, never ending; the targets spread across the whole range.
    EXPECT_NEAR(seenMoves, 150, 4) << "seed " << seed;
    EXPECT_LT(lowest, -1.4f);
    EXPECT_GT(highest, 0.4f);
    // Removed, with a frame to let that finish, before the next seed makes a keeper of the same
    // name.
    runtime.Destroy(*keeperObject);
    Tick(Frame);
  }
}

TEST_F(GoalKeeperMoveTest, MovesAlternateBetweenInOutAndDefaultEasing) {
  MakeKeeper(-3, 3, 42);
  Tick(Frame);  // starts and makes the first move
  ASSERT_EQ(keeper->MovesStarted(), 1);
  for (int move = 1; move <= 6; ++move) {
    SCOPED_TRACE(move);
    const bool eased = move % 2 == 1;
    EXPECT_EQ(keeper->EasedMove(), eased);
    const float from = Z();
    const float to = keeper->Target();
    RunFor(0.25, Frame);
    // A quarter into the move: in-out quadratic has done 1/8 of the way, out-quadratic 7/16.
    if (std::abs(to - from) > 0.5f) {
      // The two curves give 2 * 0.25² = 0.125 and 1 - 0.75² = 0.4375. The tolerance covers a frame
      // or two of offset, and short moves are skipped because a small distance makes the ratio
      // coarse.
      const float progress = (Z() - from) / (to - from);
      EXPECT_NEAR(progress, eased ? 0.125f : 0.4375f, 0.06f);
    }
    RunUntil([&] { return keeper->MovesStarted() == move + 1; });
    // The next move has just started from where this one ended, so z still equals the old target.
    EXPECT_FLOAT_EQ(Z(), to);
  }
}

TEST_F(GoalKeeperMoveTest, EqualBoundsMoveOnceThenKeepRunningMovesInPlace) {
  MakeKeeper(0.8f, 0.8f, 3);
  // One second for the move from 0 to 0.8, plus three frames to spare.
  RunFor(1.05, Frame);
  EXPECT_FLOAT_EQ(Z(), 0.8f);
  const int moves = keeper->MovesStarted();
  RunFor(5, Frame);
  EXPECT_FLOAT_EQ(Z(), 0.8f);
  EXPECT_EQ(keeper->Target(), 0.8f);
  // Moves without distance still take their second. If they ended at once, the count would run far
  // ahead.
  EXPECT_NEAR(keeper->MovesStarted() - moves, 5, 1);
}

TEST_F(GoalKeeperMoveTest, RestartGoesBackToTheFirstPlaceWithOneChainOfMoves) {
  MakeKeeper(-2, 2, 9);
  RunFor(2.5, Frame);
  const int before = keeper->MovesStarted();
  keeper->Restart();
  EXPECT_EQ(Z(), 0);
  EXPECT_TRUE(keeper->EasedMove());
  // The count goes on across a restart, although the easing begins again with the first kind.
  EXPECT_EQ(keeper->MovesStarted(), before + 1);
  keeper->Restart();
  RunFor(4, Frame);
  // Restarting twice must not leave two chains making two moves a second.
  EXPECT_NEAR(keeper->MovesStarted() - (before + 2), 4, 1);
}

TEST(RandomRange, BothEndsBoundTheValuesInEitherOrderAndASeedRepeats) {
  platform::Random random;
  // The second pair has its bounds reversed, and the third leaves a single possible value.
  for (auto [a, b] : {std::pair{-1.0f, 1.0f}, std::pair{2.0f, -3.0f}, std::pair{0.5f, 0.5f}}) {
    for (int i = 0; i < 10000; ++i) {
      const float value = random.Range(a, b);
      ASSERT_GE(value, std::min(a, b));
      ASSERT_LE(value, std::max(a, b));
    }
  }
  std::vector<float> first, second;
  random.Seed(5);
  for (int i = 0; i < 8; ++i) first.push_back(random.Range(0, 1));
  random.Seed(5);
  for (int i = 0; i < 8; ++i) second.push_back(random.Range(0, 1));
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace touchline::testing
