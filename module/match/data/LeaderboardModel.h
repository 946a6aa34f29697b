#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/JsonField.h"

namespace touchline {

// A leaderboard of users (the match game's and the soccer game's). Type names follow the
// document's keys, so members of the same name spell their type out in full.

struct scoreData {
  std::string targetName;
  int score = 0;
  std::string sessionId;
  std::string sessionStart;
  std::string sessionEnd;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"targetName", &scoreData::targetName},
                      JsonField{"score", &scoreData::score},
                      JsonField{"sessionId", &scoreData::sessionId},
                      JsonField{"sessionStart", &scoreData::sessionStart},
                      JsonField{"sessionEnd", &scoreData::sessionEnd}};
  }
};

// A ranked user; rank is position + 1.
struct users {
  std::string userName;
  std::string sessionId;
  bool bold = false;
  scoreData score;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"userName", &users::userName},
                      JsonField{"sessionId", &users::sessionId}, JsonField{"bold", &users::bold},
                      JsonField{"score", &users::score}};
  }
};

// One leaderboard group, best user first.
struct scores {
  std::string targetName;
  int score = 0;
  std::string sessionStart;
  std::string sessionEnd;
  std::vector<touchline::users> users;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{
        JsonField{"targetName", &scores::targetName}, JsonField{"score", &scores::score},
        JsonField{"sessionStart", &scores::sessionStart},
        JsonField{"sessionEnd", &scores::sessionEnd}, JsonField{"users", &scores::users}};
  }
};

struct LeaderboardModel {
  std::vector<touchline::scores> scores;

  static constexpr auto JsonFields() {
    return std::tuple{platform::JsonField{"scores", &LeaderboardModel::scores}};
  }
};

}  // namespace touchline
