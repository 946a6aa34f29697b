/*
 * Describes the history document as nested structs, each with a table that ties JSON keys to
 * members. The model lists Scores, a Scores entry lists its Users, and a user holds one Score. The
 * results screen reads the targetName and input of the Scores entries to find the player the user
 * chose.
 */
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/JsonField.h"

namespace touchline::UserHistory {

// The user's history: the score document's form plus the chosen response (`input`) and the
// requesting user's mark (`bold`).

struct Score {
  int score = 0;
  std::string targetName;
  bool valid = false;
  std::string input;
  std::string sessionId;
  std::string sessionStart;
  std::string sessionEnd;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{
        JsonField{"score", &Score::score},          JsonField{"targetName", &Score::targetName},
        JsonField{"valid", &Score::valid},          JsonField{"input", &Score::input},
        JsonField{"sessionId", &Score::sessionId},  JsonField{"sessionStart", &Score::sessionStart},
        JsonField{"sessionEnd", &Score::sessionEnd}};
  }
};

struct Users {
  std::string userName;
  std::string userEmail;
  std::string sessionId;
  bool bold = false;
  // The qualified name picks this namespace's Score, which carries `input`; touchline::Score does
  // not.
  UserHistory::Score score;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"userName", &Users::userName},
                      JsonField{"userEmail", &Users::userEmail},
                      JsonField{"sessionId", &Users::sessionId}, JsonField{"bold", &Users::bold},
                      JsonField{"score", &Users::score}};
  }
};

struct Scores {
  // Compared with the feed's targetName to find the match this entry belongs to.
  std::string targetName;
  int score = 0;
  bool valid = false;
  // The results screen compares this with the `response` texts of the feed's target, exactly and
  // with case, to get from the answer to a player's name.
  std::string input;
  std::string sessionStart;
  std::string sessionEnd;
  std::vector<Users> users;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"targetName", &Scores::targetName},
                      JsonField{"score", &Scores::score},
                      JsonField{"valid", &Scores::valid},
                      JsonField{"input", &Scores::input},
                      JsonField{"sessionStart", &Scores::sessionStart},
                      JsonField{"sessionEnd", &Scores::sessionEnd},
                      JsonField{"users", &Scores::users}};
  }
};

struct UserHistoryModel {
  // Empty in a default-made model, from which the results screen takes no answers.
  std::vector<Scores> scores;

  static constexpr auto JsonFields() {
    return std::tuple{platform::JsonField{"scores", &UserHistoryModel::scores}};
  }
};

}  // namespace touchline::UserHistory
