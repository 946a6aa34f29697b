/*
 * Resolves the feed's refresh period: setting -1 with 45 configured gives 45, and setting 5 gives
 * 30, not 10.
 */
#include "module/match/data/FeedRefreshInterval.h"

namespace touchline {

std::int64_t FeedRefreshInterval::Seconds(std::int64_t setting, std::int64_t configured) {
  if (setting == 0) return 0;
  const std::int64_t wanted = setting > 0 ? setting : configured;
  return wanted < FloorSeconds ? DefaultSeconds : wanted;
}

}  // namespace touchline
