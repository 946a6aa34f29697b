/*
 * Moves a match's times around the current second and sets or clears its correct responses in the
 * store, taking seconds and writing milliseconds.
 */
#include "server/MatchControl.h"

#include <algorithm>

namespace touchline::server {
namespace {

constexpr std::int64_t MatchSeconds = 2 * 60 * 60;

double Milliseconds(std::int64_t seconds) {
  return static_cast<double>(seconds) * 1000.0;
}

}  // namespace

void KickOff(Store& store, const std::string& targetName, std::int64_t nowSeconds) {
  store.SetTargetTimes(targetName, Milliseconds(nowSeconds - 60),
                       Milliseconds(nowSeconds + MatchSeconds));
  store.SetCorrect(targetName, {});
}

void FinalWhistle(Store& store, const ScenarioTarget& match,
                  const std::vector<std::string>& winners, std::int64_t nowSeconds) {
  // One second back, so that the match already counts as ended. At 10000 s the end is 9999000 ms,
  // and a start of 9940000 moves back to 2799000.
  const double end = Milliseconds(nowSeconds - 1);
  const double start = std::min(match.startTime, end - Milliseconds(MatchSeconds));
  store.SetTargetTimes(match.targetName, start, end);
  store.SetCorrect(match.targetName, winners);
}

}  // namespace touchline::server
