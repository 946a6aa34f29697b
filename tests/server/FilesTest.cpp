/*
 * Checks the files the server hands out by fetching them over HTTP from the running server of the
 * ServerTest fixture. The tests read a JSON document, check its keys and values, and then follow
 * the URLs inside it: Local turns an absolute URL into a path on this server, and ExpectPicture
 * fetches that path and decodes the PNG. The fixture's fixed clock decides which matches count as
 * finished, live or upcoming. The last tests restart the server with other options, or ask for
 * paths that must not be served.
 */
#include <algorithm>
#include <set>

#include "platform/render/PngCodec.h"
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

class FilesTest : public ServerTest {
 public:
  // Cuts the server's root off an absolute URL and keeps the leading slash, so root +
  // "/files/a.png" becomes "/files/a.png". The check is an EXPECT because ASSERT can't be used in
  // a function that returns a value; after a mismatch the method still cuts by length.
  std::string Local(const std::string& url) {
    EXPECT_TRUE(url.starts_with(server->RootUrl() + "/")) << url;
    return url.substr(server->RootUrl().size());
  }

  // A right status and content type aren't enough: the body must also decode as a PNG. An ASSERT
  // here leaves only this helper, so the calling test goes on to its next picture.
  void ExpectPicture(const std::string& url) {
    auto result = Client().Get(Local(url));
    ASSERT_TRUE(result) << url;
    ASSERT_EQ(result->status, 200) << url;
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/png") << url;
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(result->body.data()),
                                        result->body.size());
    EXPECT_NE(platform::DecodePng(bytes), nullptr) << url;
  }

  // Walks the document depth first and appends to urls, which lets one list gather several
  // documents. Only values are looked at, not object keys, and duplicates are kept.
  static void CollectUrls(const nlohmann::json& value, std::vector<std::string>& urls) {
    if (value.is_string() && value.get<std::string>().starts_with("http")) {
      urls.push_back(value);
    } else if (value.is_structured()) {
      for (const nlohmann::json& child : value) CollectUrls(child, urls);
    }
  }

  // Extra keys are allowed; only missing ones fail, each with its own message. A value that isn't
  // an object ends the helper but not the test.
  static void ExpectKeys(const nlohmann::json& object, std::initializer_list<const char*> keys) {
    ASSERT_TRUE(object.is_object());
    for (const char* key : keys) EXPECT_TRUE(object.contains(key)) << "missing " << key;
  }
};

TEST_F(FilesTest, MatchConfigurationHasEveryKeyAndItsUrlsAnswer) {
  nlohmann::json config = GetJson("/files/config.json");
  ExpectKeys(config["global"], {"errorMessage", "useCache", "crc"});
  // Since config isn't const, a missing section would be inserted here as null, which ExpectKeys
  // then reports as not being an object.
  const nlohmann::json& game = config["tarnsPredictor"];
  ExpectKeys(game, {"totalNumberOfImages", "at", "vs", "didNotPredict", "yourPrediction",
                    "prizeTitleText", "sponsorImage", "sponsorImageInstructions",
                    "predictionQuestion", "confirmationWindowMessage", "rewardsRegularPrize",
                    "rewardsGrandPrize", "updateInterval", "updatePrizeInterval", "splash",
                    "background", "endpoints", "imagesToDownload", "rewards"});
  ExpectKeys(game["endpoints"],
             {"mainData", "leaderboardData", "userPrizeData", "userHistoryData", "userScoreData"});
  ExpectKeys(game["splash"], {"parentUrl", "iphonex", "iphone6p7p", "iphone67", "iphone5",
                              "iphone4", "ipad", "ipadretina", "android"});
  ExpectKeys(game["rewards"][0], {"date", "regularPrizeUrl", "grandPrizeUrl"});
  EXPECT_TRUE(config["global"]["useCache"].is_boolean());
  EXPECT_TRUE(game["totalNumberOfImages"].is_number_integer());

  for (const char* key :
       {"sponsorImage", "sponsorImageInstructions", "rewardsRegularPrize", "rewardsGrandPrize"}) {
    ExpectPicture(game[key]);
  }
  for (const char* assets : {"splash", "background"}) {
    for (const char* device : {"iphonex", "ipad", "android"}) {
      // The two parts are joined with nothing between them, so parentUrl must bring its own
      // trailing separator.
      ExpectPicture(game[assets]["parentUrl"].get<std::string>() +
                    game[assets][device].get<std::string>());
    }
  }
  // The endpoint named in the configuration must lead to the same feed that the fixture reads.
  EXPECT_EQ(GetJson(Local(game["endpoints"]["mainData"])), Feed());
  EXPECT_EQ(Client().Get(Local(game["endpoints"]["leaderboardData"]))->status, 200);
  // These URLs are requested as they stand, without a timestamp or signature. A 401 shows that the
  // route exists and insists on signing, where a wrong URL would not be answered that way.
  for (const char* signedEndpoint : {"userPrizeData", "userHistoryData", "userScoreData"}) {
    EXPECT_EQ(Client().Get(Local(game["endpoints"][signedEndpoint]))->status, 401)
        << signedEndpoint;
  }
}

TEST_F(FilesTest, PortalConfigurationCountsExactlyItsStartUpPictures) {
  nlohmann::json config = GetJson("/files/portal-config.json");
  ExpectKeys(config["global"], {"errorMessage", "crc", "useCache"});
  const nlohmann::json& portal = config["portal"];
  ExpectKeys(portal, {"totalNumberOfImages",
                      "portalOffset",
                      "hexParentScale",
                      "hexParentScaleVector",
                      "hexParentRotationVector",
                      "hexParentPosition",
                      "hexParentAnimTime",
                      "skydomeScale",
                      "skydomeRotation",
                      "mediaSavedText",
                      "skydomeImage",
                      "skydomeVideo",
                      "isSkydomeVideo",
                      "headline",
                      "generate",
                      "capture",
                      "portalAnim",
                      "portalDoor",
                      "bookATour",
                      "sponsor",
                      "splash",
                      "instructions",
                      "isHotSpots",
                      "hotspotTreshold",
                      "hotspots"});
  ExpectKeys(portal["splash"], {"format", "isActive", "parentUrl", "url"});
  ExpectKeys(portal["hotspots"][0],
             {"u", "v", "contentType", "imageURL", "websiteURL", "videoURL", "scale"});

  // A set, because a URL used in two places counts once. The seven entries here and the skydome
  // make eight if all differ; two image hotspots sharing one new picture would then make nine, not
  // ten.
  std::set<std::string> startUp{portal["sponsor"]["url"],     portal["headline"],
                                portal["generate"],           portal["capture"],
                                portal["portalDoor"],         portal["splash"]["url"],
                                portal["instructions"]["url"]};
  // The skydome picture belongs in the count only when the skydome isn't a video, so the test
  // stops here if that changes.
  ASSERT_EQ(portal["isSkydomeVideo"], false);
  startUp.insert(portal["skydomeImage"].get<std::string>());
  for (const nlohmann::json& hotspot : portal["hotspots"]) {
    if (hotspot["contentType"] == "image") startUp.insert(hotspot["imageURL"].get<std::string>());
  }
  EXPECT_EQ(portal["totalNumberOfImages"], startUp.size());
  for (const std::string& url : startUp) ExpectPicture(url);
  // The splash pictures for each device class must exist too, but they are fetched outside the set
  // and don't add to the total.
  for (const DeviceClass& device : DeviceClasses()) {
    ExpectPicture(server->RootUrl() + "/files/img/portal/splash/" + std::string(device.name) +
                  ".png");
  }
}

TEST_F(FilesTest, EveryLinkInTheDocumentsPointsBackAtThisServer) {
  std::vector<std::string> urls;
  for (const char* path : {"/files/config.json", "/files/portal-config.json", "/files/targets.json",
                           "/files/gots.json", "/season/argame2/brindles/questions?v=2"}) {
    CollectUrls(GetJson(path), urls);
  }
  // Without this, documents that hold no links at all would pass the loop below unchecked.
  ASSERT_FALSE(urls.empty());
  for (const std::string& url : urls) {
    // Folder URLs are prefixes; videos are named by the portal's document but not generated.
    if (url.ends_with("/") || url.find("/files/video/") != std::string::npos) continue;
    // Local makes the check that the link starts with this server's root. The request then accepts
    // 401 as well as 200, since the signed endpoints are among the links.
    auto result = Client().Get(Local(url));
    ASSERT_TRUE(result) << url;
    EXPECT_TRUE(result->status == 200 || result->status == 401) << url << " " << result->status;
  }
}

TEST_F(FilesTest, MatchFeedIsASeasonAroundNow) {
  int finished = 0, live = 0, upcoming = 0, twoWinners = 0, noWinners = 0;
  std::set<std::string> logos;
  nlohmann::json feed = Feed();
  for (const nlohmann::json& target : feed["targets"]) {
    const nlohmann::json& meta = target["metaData"];
    // Every match must involve HRB, at home or away.
    EXPECT_TRUE(meta["homeTeam"] == "HRB" || meta["awayTeam"] == "HRB");
    logos.insert(meta["homeTeam"].get<std::string>());
    logos.insert(meta["awayTeam"].get<std::string>());
    const nlohmann::json& responses = target["responses"];
    EXPECT_GE(responses.size(), 18u);
    EXPECT_LE(responses.size(), 26u);
    int unnamed = 0, disabled = 0, correct = 0;
    for (const nlohmann::json& r : responses) {
      // Comparisons add as 0 or 1, so these lines count the matching responses.
      unnamed += r["metaData"]["playerName"] == "";
      disabled += r["metaData"]["playerEnabled"] == false;
      correct += r["metaData"]["correct"] == true;
      EXPECT_TRUE(r["votes"].is_number_integer());
      if (r["metaData"]["playerName"] != "") ExpectPicture(r["metaData"]["playerImage"]);
    }
    EXPECT_EQ(unnamed, 1);
    EXPECT_GE(disabled, 1);
    // The feed's times are in milliseconds and Now is in seconds: 1500 becomes 1.5.
    double start = target["startTime"].get<double>() / 1000.0;
    double end = target["endTime"].get<double>() / 1000.0;
    if (Now < start) {
      ++upcoming;
    } else if (Now < end) {
      ++live;
    } else {
      ++finished;
      // Only finished matches with two winners or none are tallied; one with a single winner adds
      // to neither count. The season must hold exactly one of each special case.
      twoWinners += correct == 2;
      noWinners += correct == 0;
    }
    // This includes a match that ends exactly at Now, although the branches above count it as
    // finished.
    if (Now <= end) {
      EXPECT_EQ(correct, 0) << "an undecided match has winners";
    }
  }
  EXPECT_GE(finished, 3);
  EXPECT_EQ(live, 1);
  EXPECT_GE(upcoming, 1);
  EXPECT_EQ(twoWinners, 1);
  EXPECT_EQ(noWinners, 1);
  for (const std::string& code : logos) {
    std::string lower = code;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values.
    // "HRB" leads to hrb_dark.png.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ExpectPicture(server->RootUrl() + "/files/img/logos/" + lower + "_dark.png");
  }
  ExpectPicture(server->RootUrl() + "/files/img/several-winners.png");
  ExpectPicture(server->RootUrl() + "/files/img/headshot-placeholder.png");
  ExpectPicture(server->RootUrl() + "/files/img/loading.png");
  ExpectPicture(server->RootUrl() + "/files/img/season/background.png");
  ExpectPicture(server->RootUrl() + "/files/img/season/instructions.png");
}

TEST_F(FilesTest, SeedDecidesTheScenario) {
  // The port changes with every start; the scenario must not.
  auto withoutRoot = [this] {
    std::string text = Feed().dump();
    std::string root = server->RootUrl();
    // The search resumes at the same position because erasing moves the rest of the text there.
    for (std::size_t at = text.find(root); at != std::string::npos; at = text.find(root, at)) {
      text.erase(at, root.size());
    }
    return text;
  };
  std::string first = withoutRoot();
  Restart(BaseOptions());
  EXPECT_EQ(withoutRoot(), first) << "same seed, same scenario";
  // Only the seed differs from the base options, so a changed feed must come from it. This needs
  // the base seed to be something other than 2.
  ServerOptions other = BaseOptions();
  other.seed = 2;
  Restart(other);
  EXPECT_NE(withoutRoot(), first);
}

// The list mixes missing files, parent steps both plain and percent-encoded ("%2e%2e" is ".."),
// names of files kept in the data folder, and a query value that isn't served. Either 404 or 400
// will do, but even the error body must not contain the secret or the token.
TEST_F(FilesTest, UnknownOrEscapingPathsAreNotServed) {
  for (const char* path :
       {"/files/img/nothing.png", "/files/img/../secrets.json", "/files/img/%2e%2e/admin-token",
        "/files/secrets.json", "/files/admin-token", "/files/pages/secret.html",
        "/season/argame2/brindles/questions?v=1"}) {
    auto result = Client().Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_TRUE(result->status == 404 || result->status == 400) << path << " " << result->status;
    EXPECT_EQ(result->body.find(server->GetSecrets().gameServerSecret), std::string::npos);
    EXPECT_EQ(result->body.find(server->AdminToken()), std::string::npos);
  }
}

}  // namespace
}  // namespace touchline::server::testing
