/*
 * Builds two JSON configuration documents, one for the match game and one for the portal, and
 * returns each as text. Both take their URLs from ServerUrls and hand `cacheTag` on as "crc"
 * beside the shared error text. Small helpers shape the parts that recur, and ordered_json keeps
 * the keys in the order they are written here. The portal document is filled in two steps, as its
 * image count can be set only once its pictures have been listed.
 */
#include "server/ConfigDocuments.h"

#include <nlohmann/json.hpp>
#include <set>

#include "server/Documents.h"
#include "server/PictureCatalog.h"
#include "server/PortalPictures.h"

namespace touchline::server {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* ErrorMessage = "Something went wrong. Please try again later.";

// The match game's form: a folder URL and one file name per device class.
Json ScreenAssets(const ServerUrls& urls, const std::string& folder) {
  Json assets{{"parentUrl", urls.File("img/" + folder + "/")}};
  for (const DeviceClass& device : DeviceClasses()) {
    assets[std::string(device.name)] = std::string(device.name) + ".png";
  }
  return assets;
}

// Unlike ScreenAssets, this form has one complete picture URL for all devices, and its parentUrl
// is the boolean false, not a string.
Json PortalScreenAssets(const ServerUrls& urls, const std::string& folder) {
  return Json{{"format", "png"},
              {"isActive", true},
              {"parentUrl", false},
              {"url", urls.File("img/portal/" + folder + "/android.png")}};
}

// Each hotspot has all seven keys whatever its type; a URL it does not use is passed as an empty
// string.
Json Hotspot(double u, double v, const std::string& type, const std::string& image,
             const std::string& website, const std::string& video) {
  return Json{{"u", u},
              {"v", v},
              {"contentType", type},
              {"imageURL", image},
              {"websiteURL", website},
              {"videoURL", video},
              {"scale", "1,1,1"}};
}

}  // namespace

std::string MatchConfigDocument(const ServerUrls& urls, const std::string& cacheTag,
                                const std::vector<ScenarioTarget>& matches) {
  std::string sponsor = urls.File("img/sponsor.png");
  std::string sponsorInstructions = urls.File("img/sponsor-instructions.png");
  std::string regular = urls.File("img/prize-regular.png");
  std::string grand = urls.File("img/prize-grand.png");
  // Starts as an array, not null, so that no matches give [] in the document.
  Json rewards = Json::array();
  for (const ScenarioTarget& match : matches) {
    // The first ten characters of an ISO time are its date, yyyy-mm-dd. Entries are not merged, so
    // two matches on one day give two entries with that date.
    rewards.push_back(Json{{"date", IsoTime(match.startTime).substr(0, 10)},
                           {"regularPrizeUrl", regular},
                           {"grandPrizeUrl", grand}});
  }
  // nlohmann turns a braced list into an object when each element is a pair that starts with a
  // string, and into an array otherwise. totalNumberOfImages is written by hand and matches the
  // four entries of imagesToDownload, so the two change together.
  Json predictor{{"totalNumberOfImages", 4},
                 {"at", "@"},
                 {"vs", "vs"},
                 {"didNotPredict", "You did not predict this match"},
                 {"yourPrediction", "Your prediction: "},
                 {"prizeTitleText", "Congratulations!"},
                 {"sponsorImage", sponsor},
                 {"sponsorImageInstructions", sponsorInstructions},
                 {"predictionQuestion", "Who will score first?"},
                 {"confirmationWindowMessage", "Your pick is "},
                 {"rewardsRegularPrize", regular},
                 {"rewardsGrandPrize", grand},
                 {"updateInterval", 30},
                 {"updatePrizeInterval", 10},
                 {"splash", ScreenAssets(urls, "splash")},
                 {"background", ScreenAssets(urls, "background")},
                 {"endpoints",
                  {{"mainData", urls.File("targets.json")},
                   {"leaderboardData", urls.Game("/argame2/scores/leaderboard/Overall")},
                   {"userPrizeData", urls.Game("/argame2/marrowind/prizes")},
                   {"userHistoryData", urls.Game("/argame2/marrowind/history")},
                   {"userScoreData", urls.Game("/argame2/marrowind/score")}}},
                 {"imagesToDownload", Json::array({sponsor, sponsorInstructions, regular, grand})},
                 {"rewards", std::move(rewards)}};
  Json document{{"global", {{"errorMessage", ErrorMessage}, {"useCache", true}, {"crc", cacheTag}}},
                {"tarnsPredictor", std::move(predictor)}};
  return document.dump();
}

std::string PortalConfigDocument(const ServerUrls& urls, const std::string& cacheTag) {
  // The portal shows its sponsor in a flatter box than the match game's header.
  std::string sponsor = urls.File("img/portal/sponsor.png");
  // The index ties each hotspot to its place in PortalHotspotSpots: 0 is the image, 1 the video, 2
  // the website.
  Json hotspots = Json::array(
      {Hotspot(PortalHotspotSpots[0].u, PortalHotspotSpots[0].v, "image",
               urls.File("img/portal/hotspots/1.png"), urls.File("pages/club.html"), ""),
       Hotspot(PortalHotspotSpots[1].u, PortalHotspotSpots[1].v, "video", "", "",
               urls.File("video/hotspot.mp4")),
       Hotspot(PortalHotspotSpots[2].u, PortalHotspotSpots[2].v, "website", "",
               urls.File("pages/tour.html"), "")});
  // totalNumberOfImages holds its place at the top with 0 until the count is known. `hotspots` is
  // copied into the object because the loop further down still reads it.
  Json portal{
      {"totalNumberOfImages", 0},
      {"portalOffset", 1.5},
      {"hexParentScale", 1.0},
      {"hexParentScaleVector", "1,1,1"},
      {"hexParentRotationVector", "0,0,0"},
      {"hexParentPosition", "0,0,0"},
      {"hexParentAnimTime", 1.0},
      {"skydomeScale", "10,10,10"},
      {"skydomeRotation", "0,90,0"},
      {"mediaSavedText", "Saved to your gallery"},
      {"skydomeImage", urls.File("img/portal/sky.png")},
      {"skydomeVideo", urls.File("video/sky.mp4")},
      {"isSkydomeVideo", false},
      {"headline", urls.File("img/portal/header.png")},
      {"generate", urls.File("img/portal/generate.png")},
      {"capture", urls.File("img/portal/capture.png")},
      {"portalAnim", urls.File("video/portal-ring.mp4")},
      {"portalDoor", urls.File("img/portal/door.png")},
      {"bookATour",
       {{"isActive", true},
        {"url", urls.File("img/portal/book-a-tour.png")},
        {"cta", urls.File("pages/tour.html")}}},
      {"sponsor", {{"isActive", true}, {"url", sponsor}, {"cta", urls.File("pages/sponsor.html")}}},
      {"splash", PortalScreenAssets(urls, "splash")},
      {"instructions", PortalScreenAssets(urls, "instructions")},
      {"isHotSpots", true},
      {"hotspotTreshold", 0.05},
      {"hotspots", hotspots}};

  // The loading screen waits for exactly the distinct start-up pictures.
  std::set<std::string> startUp;
  // These keys hold plain strings; get<std::string> would throw on an object, so sponsor, splash
  // and instructions are added on their own below.
  for (const char* key : {"headline", "generate", "capture", "portalDoor", "skydomeImage"}) {
    startUp.insert(portal[key].get<std::string>());
  }
  startUp.insert(sponsor);
  startUp.insert(portal["splash"]["url"].get<std::string>());
  startUp.insert(portal["instructions"]["url"].get<std::string>());
  for (const Json& hotspot : hotspots) {
    // Only the image hotspot names a picture; the video and website ones would raise the count
    // without one to load.
    if (hotspot["contentType"] == "image") startUp.insert(hotspot["imageURL"].get<std::string>());
  }
  // Five keyed pictures, the sponsor, the splash, the instructions and one image hotspot make 5 +
  // 1 + 2 + 1 = 9 while their URLs all differ. A picture used twice counts once.
  portal["totalNumberOfImages"] = startUp.size();

  Json document{{"global", {{"errorMessage", ErrorMessage}, {"crc", cacheTag}, {"useCache", true}}},
                {"portal", std::move(portal)}};
  return document.dump();
}

}  // namespace touchline::server
