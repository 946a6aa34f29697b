/*
 * Checks named delayed calls, which belong to a component and run during frames on the runtime's
 * clock. Tests schedule on one owner, advance time in fixed steps and read what ran from calls, or
 * ask the runtime how many calls remain.
 */
#include <gtest/gtest.h>

#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

class ScheduledCallTest : public RuntimeFixture {
 protected:
  // Initialised after the base class is constructed, so Make can already be used here.
  platform::Component& owner = Make("owner").AddComponent<platform::Component>();
  std::vector<std::string> calls;

  auto Note(std::string what) {
    return [this, what] { calls.push_back(what + "@" + std::to_string(runtime.Time())); };
  }
};

TEST_F(ScheduledCallTest, CancelByNameLeavesOtherNames) {
  owner.Schedule("keep", 0.1, Note("keep"));
  owner.Schedule("drop", 0.1, Note("drop"));
  owner.CancelScheduled("drop");
  RunFor(0.2, 0.05);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].starts_with("keep@"));
}

TEST_F(ScheduledCallTest, RepeatingHonoursFirstDelayThenPeriod) {
  owner.ScheduleRepeating("tick", 0.5, 1.0, Note("tick"));
  // Ending at 2.6 leaves one step of slack after the call at 2.5 and stays well short of the next
  // at 3.5.
  RunFor(2.6, 0.1);
  EXPECT_EQ(calls.size(), 3u);  // at 0.5, 1.5, 2.5
  EXPECT_EQ(calls.front(), "tick@" + std::to_string(0.5));
}

TEST_F(ScheduledCallTest, CancelAllEndsEveryPendingCall) {
  owner.Schedule("a", 0.1, Note("a"));
  owner.ScheduleRepeating("b", 0.1, 0.1, Note("b"));
  owner.CancelAllScheduled();
  RunFor(1.0, 0.1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(runtime.GetCalls().Count(), 0u);
}

TEST_F(ScheduledCallTest, CancelInsideItsOwnCallbackStopsRepeating) {
  int runs = 0;
  owner.ScheduleRepeating("self", 0, 0.1, [&] {
    ++runs;
    owner.CancelScheduled("self");
  });
  RunFor(1.0, 0.1);
  EXPECT_EQ(runs, 1);
}

TEST_F(ScheduledCallTest, CallScheduledDuringThePassWaitsForTheNextFrame) {
  int inner = 0;
  // Both delays are 0, so time alone would let the inner call run in the same pass.
  owner.Schedule("outer", 0, [&] { owner.Schedule("inner", 0, [&] { ++inner; }); });
  Tick();
  EXPECT_EQ(inner, 0);
  Tick();
  EXPECT_EQ(inner, 1);
}

TEST_F(ScheduledCallTest, CallsGoWithTheirComponent) {
  owner.Schedule("late", 0.5, Note("late"));
  runtime.Destroy(owner.GetObject());
  RunFor(1.0, 0.1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(runtime.GetCalls().Count(), 0u);
}

}  // namespace
}  // namespace touchline::testing
