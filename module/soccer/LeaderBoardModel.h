#pragma once

#include <string>
#include <vector>

namespace touchline {

// One row of the soccer leaderboard screen.
struct LeaderData {
  int Rank = 0;
  std::string Name;
  int Score = 0;
};

// What fills the soccer leaderboard screen: its rows in the order shown.
struct LeaderBoardModel {
  std::vector<LeaderData> LeaderDatas;
};

}  // namespace touchline
