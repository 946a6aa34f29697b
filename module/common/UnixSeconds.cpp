#include "module/common/UnixSeconds.h"

#include <cmath>
#include <limits>

namespace touchline {

std::int32_t UnixSeconds(const platform::WallClock& clock) {
  const double seconds = std::trunc(clock.UnixSeconds());
  constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
  constexpr auto highest = std::numeric_limits<std::int32_t>::max();
  // Converting an out-of-range double is undefined behaviour, so clamp first; NaN gives 0.
  if (std::isnan(seconds)) return 0;
  if (seconds <= lowest) return lowest;
  if (seconds >= highest) return highest;
  return static_cast<std::int32_t>(seconds);
}

std::int64_t WholeUnixSeconds(const platform::WallClock& clock) {
  const double seconds = std::trunc(clock.UnixSeconds());
  // 2^63 is exact as a double; anything at or past either end saturates.
  constexpr double limit = 9223372036854775808.0;
  if (std::isnan(seconds)) return 0;
  if (seconds >= limit) return std::numeric_limits<std::int64_t>::max();
  if (seconds <= -limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(seconds);
}

std::string UnixSecondsText(const platform::WallClock& clock) {
  return std::to_string(UnixSeconds(clock));
}

}  // namespace touchline
