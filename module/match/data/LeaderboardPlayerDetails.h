#pragma once

#include <string>

namespace touchline {

// One player of the tally shown beside the leaderboard: how many targets the player has won.
struct LeaderboardPlayerDetails {
  std::string Name;
  std::string PlayerID;
  std::string HeadShotURL;
  int Score = 0;

  bool operator==(const LeaderboardPlayerDetails&) const = default;
};

}  // namespace touchline
