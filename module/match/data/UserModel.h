/*
 * Describes the score document as nested structs with a key table in each: the model lists Scores,
 * a Scores entry lists Users, and a user holds one Score. The types share their names with those
 * in touchline::UserHistory but are separate and have no `input` or `bold`, so a field added to
 * one set does not appear in the other.
 */
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/JsonField.h"

namespace touchline {

// The user's score document.

struct Score {
  int score = 0;
  std::string targetName;
  // Starts false, so a default score of 0 does not pass for a valid result.
  bool valid = false;
  std::string sessionId;
  std::string sessionStart;
  std::string sessionEnd;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"score", &Score::score},
                      JsonField{"targetName", &Score::targetName},
                      JsonField{"valid", &Score::valid},
                      JsonField{"sessionId", &Score::sessionId},
                      JsonField{"sessionStart", &Score::sessionStart},
                      JsonField{"sessionEnd", &Score::sessionEnd}};
  }
};

struct Users {
  std::string userName;
  std::string userEmail;
  std::string sessionId;
  touchline::Score score;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"userName", &Users::userName},
                      JsonField{"userEmail", &Users::userEmail},
                      JsonField{"sessionId", &Users::sessionId}, JsonField{"score", &Users::score}};
  }
};

struct Scores {
  std::string targetName;
  // The entry's own score, held apart from the one in each of its users below.
  int score = 0;
  bool valid = false;
  std::string sessionStart;
  std::string sessionEnd;
  std::vector<Users> users;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"targetName", &Scores::targetName},
                      JsonField{"score", &Scores::score},
                      JsonField{"valid", &Scores::valid},
                      JsonField{"sessionStart", &Scores::sessionStart},
                      JsonField{"sessionEnd", &Scores::sessionEnd},
                      JsonField{"users", &Scores::users}};
  }
};

struct UserModel {
  std::vector<Scores> scores;

  static constexpr auto JsonFields() {
    return std::tuple{platform::JsonField{"scores", &UserModel::scores}};
  }
};

}  // namespace touchline
