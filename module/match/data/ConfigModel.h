/*
 * Describes the configuration document as plain structs and tells the JSON parser which key fills
 * which member. Each struct lists its pairs in JsonFields(), and the nested structs have lists of
 * their own, down from ConfigModel at the root. DataDispatcher parses the document into this
 * model, puts it in Config and hands useCache and crc to the image cache. A new member needs a
 * default and an entry in the list; without the entry it keeps its default whatever the document
 * says.
 */
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "module/match/data/MultipleScreenAssets.h"
#include "platform/json/JsonField.h"

namespace touchline {

// The match game's remote configuration document, key by key. Missing keys keep the defaults.

struct Global {
  std::string errorMessage;
  // Goes to ImageCache::Validate together with crc each time a configuration has been parsed.
  bool useCache = false;
  std::string crc;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    // The quoted key belongs to the document and the pointer to the code, so a member can be
    // renamed without touching the key.
    return std::tuple{JsonField{"errorMessage", &Global::errorMessage},
                      JsonField{"useCache", &Global::useCache}, JsonField{"crc", &Global::crc}};
  }
};

// The game-server and feed URLs the fetcher switches to once the configuration is in.
struct Endpoints {
  std::string mainData;
  std::string leaderboardData;
  std::string userPrizeData;
  std::string userHistoryData;
  std::string userScoreData;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"mainData", &Endpoints::mainData},
                      JsonField{"leaderboardData", &Endpoints::leaderboardData},
                      JsonField{"userPrizeData", &Endpoints::userPrizeData},
                      JsonField{"userHistoryData", &Endpoints::userHistoryData},
                      JsonField{"userScoreData", &Endpoints::userScoreData}};
  }
};

struct Rewards {
  // Kept as plain text; nothing here checks its form.
  std::string date;
  std::string regularPrizeUrl;
  std::string grandPrizeUrl;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"date", &Rewards::date},
                      JsonField{"regularPrizeUrl", &Rewards::regularPrizeUrl},
                      JsonField{"grandPrizeUrl", &Rewards::grandPrizeUrl}};
  }
};

// Texts, pictures and endpoints of the prediction game.
struct TarnsPredictor {
  int totalNumberOfImages = 0;
  std::string at;
  std::string vs;
  std::string didNotPredict;
  std::string yourPrediction;
  std::string prizeTitleText;
  std::string sponsorImage;
  std::string sponsorImageInstructions;
  std::string predictionQuestion;
  std::string confirmationWindowMessage;
  std::string rewardsRegularPrize;
  std::string rewardsGrandPrize;
  // Both intervals are 0 when the document leaves them out, so code that times by them has to
  // expect zero.
  int updateInterval = 0;
  int updatePrizeInterval = 0;
  MultipleScreenAssets splash;
  MultipleScreenAssets background;
  Endpoints endpoints;
  // Both lists start empty, so a loop over them needs no check for a missing key.
  std::vector<std::string> imagesToDownload;
  std::vector<Rewards> rewards;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    using T = TarnsPredictor;
    // The entries differ in type, since a pointer to an int member is not a pointer to a string
    // member; a tuple can hold them side by side where an array could not.
    return std::tuple{JsonField{"totalNumberOfImages", &T::totalNumberOfImages},
                      JsonField{"at", &T::at},
                      JsonField{"vs", &T::vs},
                      JsonField{"didNotPredict", &T::didNotPredict},
                      JsonField{"yourPrediction", &T::yourPrediction},
                      JsonField{"prizeTitleText", &T::prizeTitleText},
                      JsonField{"sponsorImage", &T::sponsorImage},
                      JsonField{"sponsorImageInstructions", &T::sponsorImageInstructions},
                      JsonField{"predictionQuestion", &T::predictionQuestion},
                      JsonField{"confirmationWindowMessage", &T::confirmationWindowMessage},
                      JsonField{"rewardsRegularPrize", &T::rewardsRegularPrize},
                      JsonField{"rewardsGrandPrize", &T::rewardsGrandPrize},
                      JsonField{"updateInterval", &T::updateInterval},
                      JsonField{"updatePrizeInterval", &T::updatePrizeInterval},
                      JsonField{"splash", &T::splash},
                      JsonField{"background", &T::background},
                      JsonField{"endpoints", &T::endpoints},
                      JsonField{"imagesToDownload", &T::imagesToDownload},
                      JsonField{"rewards", &T::rewards}};
  }
};

// The document's root.
struct ConfigModel {
  Global global;
  TarnsPredictor tarnsPredictor;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    // A document without "tarnsPredictor" still gives a complete model, with zeros, empty strings
    // and empty lists in that part.
    return std::tuple{JsonField{"global", &ConfigModel::global},
                      JsonField{"tarnsPredictor", &ConfigModel::tarnsPredictor}};
  }
};

}  // namespace touchline
