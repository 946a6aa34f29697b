#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/JsonField.h"
#include "platform/json/SharedString.h"

namespace touchline {

// The targets feed (and the season feed, which has the same form). Type names follow the
// feed's keys, so members of the same name spell their type out in full. Texts are
// SharedStrings: a feed holds thousands of names and URLs.

// The player a response names.
struct metaData {
  platform::SharedString playerName;
  platform::SharedString playerId;
  platform::SharedString playerNumber;
  platform::SharedString playerImage;
  platform::SharedString playerPosition;
  bool playerEnabled = false;
  bool correct = false;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"playerName", &metaData::playerName},
                      JsonField{"playerId", &metaData::playerId},
                      JsonField{"playerNumber", &metaData::playerNumber},
                      JsonField{"playerImage", &metaData::playerImage},
                      JsonField{"playerPosition", &metaData::playerPosition},
                      JsonField{"playerEnabled", &metaData::playerEnabled},
                      JsonField{"correct", &metaData::correct}};
  }
};

// One possible answer of a target.
struct responses {
  platform::SharedString response;
  int votes = 0;
  touchline::metaData metaData;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"response", &responses::response},
                      JsonField{"votes", &responses::votes},
                      JsonField{"metaData", &responses::metaData}};
  }
};

// The match a target is about.
struct targetMetaData {
  platform::SharedString homeTeam;
  platform::SharedString awayTeam;
  platform::SharedString gameId;
  bool correct = false;
  platform::SharedString title;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"homeTeam", &targetMetaData::homeTeam},
                      JsonField{"awayTeam", &targetMetaData::awayTeam},
                      JsonField{"gameId", &targetMetaData::gameId},
                      JsonField{"correct", &targetMetaData::correct},
                      JsonField{"title", &targetMetaData::title}};
  }
};

// One prediction question; times are milliseconds since 1970 UTC.
struct targets {
  platform::SharedString targetName;
  double startTime = 0;
  double endTime = 0;
  std::vector<touchline::responses> responses;
  touchline::targetMetaData metaData;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{
        JsonField{"targetName", &targets::targetName}, JsonField{"startTime", &targets::startTime},
        JsonField{"endTime", &targets::endTime}, JsonField{"responses", &targets::responses},
        JsonField{"metaData", &targets::metaData}};
  }
};

struct TargetsDataModel {
  std::vector<touchline::targets> targets;

  static constexpr auto JsonFields() {
    return std::tuple{platform::JsonField{"targets", &TargetsDataModel::targets}};
  }
};

}  // namespace touchline
