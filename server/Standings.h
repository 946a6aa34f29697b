#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/Scenario.h"

namespace touchline::server {

struct StoredVote;

// One player's line of the overall match ranking. A session can vote under several e-mail
// addresses; the requester's row is the one with theirs.
struct StandingsRow {
  std::string userName;
  std::string sessionId;
  std::vector<std::string> emails;
  int score = 0;

  bool HasEmail(const std::string& email) const;
};

// The overall match ranking at one moment: best score first, ties to whoever played first,
// the first Length rows. Derived from every match vote, so it is worth keeping between writes.
struct Standings {
  static constexpr std::size_t Length = 100;

  static Standings Rank(std::vector<ScenarioTarget> matchTargets,
                        const std::vector<StoredVote>& votesOldestFirst,
                        std::int64_t nowMilliseconds);

  std::int64_t rankedAt = 0;
  // The match targets it was ranked over (their times frame the leaderboard).
  std::vector<ScenarioTarget> targets;
  std::vector<StandingsRow> rows;
};

}  // namespace touchline::server
