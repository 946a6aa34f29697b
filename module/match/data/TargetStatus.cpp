/*
 * Sorts a target into upcoming, in progress or finished by comparing seconds.
 */
#include "module/match/data/TargetStatus.h"

#include "module/match/data/TargetsDataModel.h"

namespace touchline {

TargetStatus StatusOf(const targets& target, std::int64_t now) {
  // The fraction is kept: a start of 1500 ms is 1.5, so second 1 is still upcoming.
  const double start = target.startTime / 1000;
  const double end = target.endTime / 1000;
  const auto seconds = static_cast<double>(now);
  if (start < seconds && seconds < end) return TargetStatus::InProgress;
  return start > seconds ? TargetStatus::Upcoming : TargetStatus::Finished;
}

}  // namespace touchline
