#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Clock.h"

namespace touchline {

// The servers' "ts": whole seconds since the Unix epoch as a signed 32-bit number, truncated
// toward zero. Times outside that range saturate at its ends rather than wrapping.
std::int32_t UnixSeconds(const platform::WallClock& clock);

// Whole seconds since the Unix epoch, truncated toward zero, without the 32-bit limit: for
// comparing with the feeds' times.
std::int64_t WholeUnixSeconds(const platform::WallClock& clock);

// UnixSeconds in decimal, no grouping; the same text goes into the signature and the query.
std::string UnixSecondsText(const platform::WallClock& clock);

}  // namespace touchline
