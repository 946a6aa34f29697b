#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "module/match/data/UserModel.h"
#include "platform/json/JsonField.h"

namespace touchline {

// Records of the soccer game's score data. The leaderboard screen is filled from the soccer
// leaderboard document instead (see SoccerLeaderboardFeed); these keep the game's own shape for
// the score records it exchanges.

struct LeaderBoardData {
  std::vector<Scores> scores;

  static constexpr auto JsonFields() {
    return std::tuple{platform::JsonField{"scores", &LeaderBoardData::scores}};
  }
};

struct User {
  std::string userName;
  std::string sessionID;
  touchline::Score score;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"userName", &User::userName},
                      JsonField{"sessionID", &User::sessionID}, JsonField{"score", &User::score}};
  }
};

}  // namespace touchline
