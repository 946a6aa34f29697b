/*
 * Fills the run's headshot lookup with the picture URLs of a parsed feed, with one shared 1 x 1
 * texture behind them all. The logo settings are written first because the logo keys are built
 * from them.
 */
#include "bench/match_data/FeedPictures.h"

#include <cctype>
#include <memory>

#include "module/common/Settings.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/TargetsDataModel.h"
#include "platform/json/JsonParser.h"

namespace touchline::bench {

void PutFeedPicturesInTheLookup(platform::Runtime& runtime, const std::string& feed) {
  Settings& settings = runtime.GetContext().Get<Settings>();
  settings.logoPrefix = "https://files.example.com/logos/";
  settings.multipleWinnersIconUrl = "https://files.example.com/several-winners.png";
  auto picture = std::make_shared<platform::Texture2D>(1, 1);
  auto& lookup = DataDispatcher::UltimateHeadshotLookup(runtime);
  const auto parsed = platform::ParseJson<TargetsDataModel>(feed);
  // Takes the code by value, as it is lowered in place: "ABC" gives the prefix plus
  // "abc_dark.png". The unsigned char cast keeps tolower defined for negative chars.
  const auto logo = [&](std::string code) {
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return settings.logoPrefix + code + "_dark.png";
  };
  for (const auto& target : parsed.Value.targets) {
    for (const auto& answer : target.responses) lookup[answer.metaData.playerImage] = picture;
    lookup[logo(target.metaData.homeTeam)] = picture;
    lookup[logo(target.metaData.awayTeam)] = picture;
  }
  lookup[settings.multipleWinnersIconUrl] = picture;
}

}  // namespace touchline::bench
