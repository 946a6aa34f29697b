#include "module/match/data/FeedRefreshInterval.h"

#include <gtest/gtest.h>

namespace touchline {
namespace {

TEST(FeedRefreshIntervalTest, TheSettingWinsZeroInItStopsAndNothingPollsFasterThanTheFloor) {
  struct Case {
    std::int64_t setting, configured, seconds;
  };
  const Case cases[] = {
      {-1, 45, 45},  // not set: the configuration's updateInterval
      {-1, 0, 30},   // neither: the default
      {-1, 3, 30},   // under the floor
      {60, 45, 60},  // the setting wins
      {5, 45, 30},   // a setting under the floor too
      {0, 45, 0},    // 0 in the setting: no refreshes
      {10, 0, 10},   // the floor itself is allowed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeedRefreshInterval::Seconds(c.setting, c.configured), c.seconds)
        << "setting " << c.setting << ", configured " << c.configured;
  }
}

}  // namespace
}  // namespace touchline
