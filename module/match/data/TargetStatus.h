#pragma once

#include <cstdint>

namespace touchline {

struct targets;

enum class TargetStatus { Upcoming, InProgress, Finished };

// Where a target stands at `now` (whole Unix seconds): in progress while now lies strictly
// between its start and end, upcoming before its start, finished otherwise, so a target that
// starts exactly now counts as finished. The feed's millisecond times are divided by 1000 and
// compared as doubles.
TargetStatus StatusOf(const targets& target, std::int64_t now);

}  // namespace touchline
