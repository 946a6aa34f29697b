/*
 * Checks that a clock's fractional seconds become whole 32-bit seconds, both as a number and as
 * text.
 */
#include "module/common/UnixSeconds.h"

#include <gtest/gtest.h>

namespace touchline {
namespace {

TEST(UnixSeconds, TruncatesTowardZeroAndSaturatesOutsideInt32) {
  // 2147483647.9 still fits once its fraction is dropped, while 2147483648.0 is one past the
  // largest value and is clamped.
  const std::pair<double, std::string> cases[] = {
      {1700000000.999, "1700000000"},
      {0.4, "0"},
      {-0.9, "0"},  // toward zero, not down
      {-1.5, "-1"},
      {2147483647.9, "2147483647"},
      {2147483648.0, "2147483647"},  // 2038: no wrap to a negative time
      {-3e9, "-2147483648"},
  };
  platform::WallClock clock;
  for (const auto& [seconds, text] : cases) {
    clock.SetFixed(seconds);
    EXPECT_EQ(UnixSecondsText(clock), text) << seconds;
  }
}

TEST(UnixSeconds, FollowsTheSettableClock) {
  platform::WallClock clock;
  clock.SetFixed(1000.25);
  EXPECT_EQ(UnixSeconds(clock), 1000);
  // The clock now stands at 1001.25, and the fraction is dropped again.
  clock.AdvanceFixed(1.0);
  EXPECT_EQ(UnixSeconds(clock), 1001);
}

}  // namespace
}  // namespace touchline
