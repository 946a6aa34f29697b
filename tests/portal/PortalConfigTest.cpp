/*
 * Checks how the portal takes in its remote configuration: which URL it asks, how the body becomes
 * the model, when ConfigReady is raised and what happens to the cached pictures on the way. A test
 * puts a URL in the preference store, builds the data components and runs frames until `ready` or
 * a log line shows the outcome. Tests that loop over cases keep the same stores throughout, so
 * each pass sets up again what it relies on and ends with Restart, which takes the old scene down
 * first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "module/common/ImageCache.h"
#include "platform/net/HttpClient.h"
#include "tests/portal/PortalFixture.h"

namespace touchline::testing {
namespace {

using ARPortalSubmodule::PortalMediator;

// Splices the arguments into the JSON without escaping, so `crc` must hold no quote or backslash.
// Document("v1", true) gives {"global": {"errorMessage": "x", "crc": "v1", "useCache": true},
// "portal": {"totalNumberOfImages": 0}}.
std::string Document(const std::string& crc, bool useCache, int total = 0) {
  return R"({"global": {"errorMessage": "x", "crc": ")" + crc + R"(", "useCache": )" +
         (useCache ? "true" : "false") + R"(}, "portal": {"totalNumberOfImages": )" +
         std::to_string(total) + "}}";
}

class PortalConfigTest : public PortalFixture {
 protected:
  // Counts how often ConfigReady was raised since the last Start, so a second raise shows up as
  // well as a missing one.
  int ready = 0;

  // Starts a portal whose configuration is `body`, served at `path`.
  void StartWith(const std::string& path, std::string body, int status = 200) {
    preferences->SetString(PortalMediator::ConfigUrlKey, Serve(path, std::move(body), status));
    Start();
  }
  // Subscribes before any frame runs. The components start with the next frame and ask for the
  // configuration then, so the event cannot slip past the counter.
  void Start() {
    ready = 0;
    BuildData();
    PortalConfig().ConfigReady.Subscribe(*scene, [this] { ++ready; });
  }
  PortalMediator& Mediator() { return *scene->GetComponent<PortalMediator>(); }
  bool Logged(platform::Log::Level level, const std::string& fragment) const {
    return logged.Contains(level, fragment);
  }
};

TEST_F(PortalConfigTest, CacheVersionIsDecidedOnArrivalBeforeConfigReady) {
  struct Case {
    const char* name;
    // No value means no version is saved before the run; in expectedTag it means none may be there
    // afterwards.
    std::optional<std::string> stored;
    bool useCache;
    std::string arriving;
    std::optional<std::string> expectedTag;
    bool picturesSurvive;
    const char* logLine;
  };
  // With caching on, a stored "v1" against an arriving "v2" replaces the tag and drops the
  // pictures. With caching off the pictures go as well, but the tag stays as it was, "v1" or
  // absent. A missing tag alone costs no pictures.
  const Case cases[] = {
      {"tag absent", std::nullopt, true, "v1", "v1", true, "Creating CRC for cache"},
      {"tag equal", "v1", true, "v1", "v1", true, nullptr},
      {"tag changed", "v1", true, "v2", "v2", false, "Update Cache"},
      {"tag differs only in case", "v1", true, "V1", "V1", false, "Update Cache"},
      {"caching off", "v1", false, "v2", "v1", false, nullptr},
      {"caching off without a tag", std::nullopt, false, "v2", std::nullopt, false, nullptr},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restart keeps the stores, so the tag and pictures of the previous case have to be removed
    // here.
    saves->DeleteAll();
    if (c.stored) saves->SaveString(ImageCache::VersionKey, *c.stored);
    const std::string picture = ImageCache::KeyFor("https://files.example/a.png");
    saves->SaveString(picture, "png");
    saves->SaveString("headshots.txt", "beside the folder, not in it");
    logged.Clear();

    // Sampled inside the event itself: if the pictures were dropped only after ConfigReady, this
    // would read true where the case expects false.
    bool picturesAtReady = false;
    StartWith("/cache/" + std::to_string(index++) + ".json", Document(c.arriving, c.useCache));
    PortalConfig().ConfigReady.Subscribe(*scene, [&] { picturesAtReady = saves->Exists(picture); });
    ASSERT_TRUE(RunUntil([&] { return ready > 0; }));
    // Leaves time for an unwanted second ConfigReady before the count is compared with 1.
    RunFor(0.1);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(PortalConfig().ConfigModel->global.crc, c.arriving);
    EXPECT_EQ(saves->LoadString(ImageCache::VersionKey), c.expectedTag);
    EXPECT_EQ(picturesAtReady, c.picturesSurvive) << "decided before ConfigReady";
    EXPECT_TRUE(saves->Exists("headshots.txt"));
    // Both messages are counted in every case, so a case fails on the wrong message as well as on
    // a missing one; a null logLine expects neither.
    for (const char* line : {"Creating CRC for cache", "Update Cache"}) {
      EXPECT_EQ(Lines(line), c.logLine != nullptr && std::string(c.logLine) == line ? 1u : 0u)
          << line;
    }
    Restart();
  }
}

TEST_F(PortalConfigTest, BodyWithoutADocumentIsLoggedAndNothingIsStoredOrRaised) {
  int index = 0;
  // A truncated object, an array, an empty body and a bare null: the second and fourth are valid
  // JSON, yet still give no model.
  for (const char* body : {"{\"global\": {\"crc\": ", "[1, 2, 3]", "", "null"}) {
    SCOPED_TRACE(body);
    saves->SaveString(ImageCache::VersionKey, "v1");
    saves->SaveString(ImageCache::KeyFor("https://files.example/a.png"), "png");
    logged.Clear();
    StartWith("/broken/" + std::to_string(index++) + ".json", body);
    // ConfigReady is never raised here, so the error line is the signal that the body has been
    // handled.
    ASSERT_TRUE(RunUntil([&] { return logged.Contains("Model is null"); }));
    RunFor(0.1);
    EXPECT_TRUE(Logged(platform::Log::Level::Error, "Model is null"));
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(PortalConfig().ConfigModel.has_value());
    EXPECT_EQ(saves->LoadString(ImageCache::VersionKey), "v1");
    EXPECT_TRUE(saves->Exists(ImageCache::KeyFor("https://files.example/a.png")));
    Restart();
  }
}

// A value of the wrong type falls back to its field's default without spoiling the rest of the
// document, and ConfigReady is still raised.
TEST_F(PortalConfigTest, WrongTypedKeysReadAsMissing) {
  saves->SaveString(ImageCache::KeyFor("https://files.example/a.png"), "png");
  StartWith("/shape.json", R"({"global": {"useCache": "yes", "crc": 7},
      "portal": {"totalNumberOfImages": "9", "headline": 5, "splash": [1],
                 "hotspots": {"u": 1}, "isHotSpots": 1, "skydomeScale": [1, 1, 1],
                 "capture": "", "hotspotTreshold": "0.1"},
      "unknown": {"portal": 1}})");
  ASSERT_TRUE(RunUntil([&] { return ready > 0; }));
  const auto& model = *PortalConfig().ConfigModel;
  EXPECT_FALSE(model.global.useCache);
  EXPECT_EQ(model.global.crc, "");
  EXPECT_EQ(model.portal.totalNumberOfImages, 0);
  EXPECT_FALSE(model.portal.headline.has_value()) << "absent, not empty";
  // An empty string has the right type and is kept as a value, whereas the number given for
  // headline leaves that field without one.
  EXPECT_EQ(model.portal.capture, std::optional<std::string>(""));
  EXPECT_FALSE(model.portal.splash.url.has_value());
  EXPECT_TRUE(model.portal.hotspots.empty());
  EXPECT_FALSE(model.portal.isHotSpots);
  EXPECT_EQ(model.portal.skydomeScale, "");
  EXPECT_EQ(model.portal.hotspotTreshold, 0);
  EXPECT_FALSE(saves->Exists(ImageCache::KeyFor("https://files.example/a.png")))
      << "caching reads as off";
}

TEST_F(PortalConfigTest, FailedRequestsAreLoggedUnderTheUrlsLastPieceAndRaiseNothing) {
  // The client gives up after 300 ms while the delayed server waits 3000 ms, so the slow case ends
  // as a timeout.
  platform::HttpSettings quick = runtime.GetSystem<platform::HttpClient>().Settings();
  quick.totalTimeout = std::chrono::milliseconds(300);
  runtime.GetSystem<platform::HttpClient>().SetSettings(quick);
  server->SetFault("/files/portal-config.json",
                   server::Fault{server::FaultKind::Delay, 200, std::chrono::milliseconds(3000)});
  struct Case {
    const char* name;
    std::string url;
    std::string expected;  // the start of the error line
  };
  // An answer with an error status is logged as "HTTP Error", no answer at all as "Error". The
  // label is what follows the URL's last slash, so "/folder/" leaves it empty and the line begins
  // with the colon.
  const Case cases[] = {
      {"status 500", Serve("/failing/portal.json", "{}", 500), "portal.json: HTTP Error: "},
      {"url ending in a slash", Serve("/folder/", "gone", 404), ": HTTP Error: "},
      {"connection refused",
       "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/files/config.json",
       "config.json: Error: "},
      {"server too slow", settings.portalConfigUrl, "portal-config.json: Error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logged.Clear();
    preferences->SetString(PortalMediator::ConfigUrlKey, c.url);
    Start();
    const auto failed = [&] {
      for (const auto& line : logged.Lines()) {
        // The prefix must open the line: a plain search for ": HTTP Error: " would also accept a
        // line with a label in front of it.
        if (line.level == platform::Log::Level::Error && line.message.starts_with(c.expected)) {
          return true;
        }
      }
      return false;
    };
    EXPECT_TRUE(RunUntil(failed));
    RunFor(0.1);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(PortalConfig().ConfigModel.has_value());
    Restart();
  }
}

TEST_F(PortalConfigTest, HostPreferenceNamesTheDocumentAndTheSettingStandsInForIt) {
  const std::string builtIn = settings.portalConfigUrl;
  const std::string hosts = Serve("/host/lumo.json", Document("h", true));
  struct Case {
    const char* name;
    std::optional<std::string> preference;
    std::string expected;
  };
  for (const Case& c : {Case{"host's value", hosts, hosts}, Case{"missing", std::nullopt, builtIn},
                        Case{"empty", std::string(), builtIn}}) {
    SCOPED_TRACE(c.name);
    // Preferences outlive Restart; without this the "missing" case would still find the host's URL
    // from the case before.
    preferences->DeleteKey(PortalMediator::ConfigUrlKey);
    if (c.preference) preferences->SetString(PortalMediator::ConfigUrlKey, *c.preference);
    logged.Clear();
    Start();
    ASSERT_TRUE(RunUntil([&] { return ready > 0; }));
    EXPECT_EQ(Mediator().ConfigURL(), c.expected);
    // For "/host/lumo.json" the label is "lumo.json", and the log puts the received body on the
    // line below it.
    const std::string label = c.expected.substr(c.expected.rfind('/') + 1);
    EXPECT_TRUE(logged.Contains(label + ":\nReceived: {"));
    Restart();
  }
}

}  // namespace
}  // namespace touchline::testing
