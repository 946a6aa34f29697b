#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/Scenario.h"
#include "server/Store.h"

namespace touchline::server {

// Puts a match in progress as of now: kicked off a minute ago (so that a client whose clock is a
// little behind sees it live too), two hours to play, nothing decided.
void KickOff(Store& store, const std::string& targetName, std::int64_t nowSeconds);

// Ends a match as of now with exactly `winners` correct; it keeps at least a match's length.
void FinalWhistle(Store& store, const ScenarioTarget& match,
                  const std::vector<std::string>& winners, std::int64_t nowSeconds);

}  // namespace touchline::server
