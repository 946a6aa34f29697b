#pragma once

#include <cstdint>

namespace touchline {

// How often the targets feed is fetched again while the match game is open, in seconds; 0 for
// never. The setting (`setting`, negative when not set) wins over the configuration's
// updateInterval (`configured`, 0 when missing); 0 in the setting turns refreshing off, and a
// value under the floor counts as the default, so no server or file can make the module poll
// faster than that.
struct FeedRefreshInterval {
  static constexpr std::int64_t FloorSeconds = 10;
  static constexpr std::int64_t DefaultSeconds = 30;

  static std::int64_t Seconds(std::int64_t setting, std::int64_t configured);
};

}  // namespace touchline
