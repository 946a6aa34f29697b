#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/Scenario.h"

namespace touchline::server {

// The opponents a season is played against; their codes also name their logo pictures.
struct Team {
  std::string code;
  std::string name;
};

// Builds a season relative to "now": finished matches (one with two winners, one with none),
// one in progress and a few upcoming, plus the season and goal-of-the-season questions.
// The same seed gives the same players, names and counts.
Scenario GenerateScenario(std::uint32_t seed, std::int64_t nowSeconds);

// A fan's display name, "Luca M.", the same for the same number.
std::string FanName(std::uint32_t number);

// The club and its opponents, club first.
const std::vector<Team>& Teams();

}  // namespace touchline::server
