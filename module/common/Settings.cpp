/*
 * Builds a run's settings from a JSON file or from one server root, and lists what is wrong with
 * them as text. Loading parses first, then lays the environment's secrets over the file's.
 * Checking is a separate step left to the caller, so a file that loads can still have problems.
 * Settings made from a root carry the standard routes but empty secrets, which count as problems
 * until filled in.
 */
#include "module/common/Settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/json/JsonParser.h"

namespace touchline {

// Rows are filled by position: name, sceneId, sceneIndex, checkCameraPermission. The host's id and
// the scene opened differ, so "portal" is asked for as 3 and opens index 6; swapping the two
// integers would still compile.
std::vector<SceneRoute> Settings::StandardRoutes() {
  return {{"match", 1, 3, false},
          {"season", 2, 4, false},
          {"portal", 3, 6, true},
          {"facepaint", 4, 1, true},
          {"soccer", 5, 7, true}};
}

Settings Settings::ForServerRoot(std::string_view rootUrl) {
  Settings settings;
  settings.PointAt(rootUrl);
  settings.routes = StandardRoutes();
  return settings;
}

void Settings::PointAt(std::string_view rootUrl) {
  // Trailing slashes go first, so "base//" and "base" both give "base/game".
  std::string root(rootUrl);
  while (!root.empty() && root.back() == '/') root.pop_back();
  const std::string files = root + "/files";
  gameServerUrl = root + "/game";
  seasonServerUrl = root + "/season";
  configUrl = files + "/config.json";
  portalConfigUrl = files + "/portal-config.json";
  portalAmbienceUrl = files + "/audio/portal-ambience.m4a";
  targetsFeedUrl = files + "/targets.json";
  goalOfTheSeasonFeedUrl = files + "/gots.json";
  loadingPlaceholderUrl = files + "/img/loading.png";
  headshotPlaceholderUrl = files + "/img/headshot-placeholder.png";
  multipleWinnersIconUrl = files + "/img/several-winners.png";
  // Keeps its final slash because the file name is appended to it directly.
  logoPrefix = files + "/img/logos/";
  sponsorLinkUrl = files + "/pages/sponsor.html";
  seasonBackgroundUrl = files + "/img/season/background.png";
  seasonInstructionsUrl = files + "/img/season/instructions.png";
}

// The first match wins when names repeat. The pointer leads into `routes`, so it must not be used
// after that vector changes or the settings are gone.
const SceneRoute* Settings::RouteNamed(std::string_view routeName) const {
  for (const SceneRoute& route : routes) {
    if (route.name == routeName) return &route;
  }
  return nullptr;
}

std::vector<std::string> Settings::Problems() const {
  std::vector<std::string> problems;
  auto checkSecret = [&](const std::string& secret, const char* name) {
    if (secret.size() != SecretLength) {
      problems.push_back(std::string(name) + " must be " + std::to_string(SecretLength) +
                         " characters, has " + std::to_string(secret.size()));
    }
    // Space to tilde is allowed. The break reports a secret once however many bytes fail; a
    // full-length secret with a line end after it gets both messages, for 41 characters and for
    // the unprintable one.
    for (unsigned char c : secret) {
      if (c < 0x20 || c > 0x7e) {
        problems.push_back(std::string(name) + " must be printable ASCII");
        break;
      }
    }
  };
  checkSecret(gameServerSecret, "gameServerSecret");
  checkSecret(seasonServerSecret, "seasonServerSecret");
  for (std::string& problem : ProblemsBesidesSecrets()) problems.push_back(std::move(problem));
  return problems;
}

std::vector<std::string> Settings::ProblemsBesidesSecrets() const {
  std::vector<std::string> problems;
  // Zero passes, since it means no override. feedRefreshSeconds is left out because a negative
  // value has a meaning there.
  for (const auto& [value, name] : {std::pair{httpInFlightBytes, "httpInFlightBytes"},
                                    std::pair{httpMaxImageBytes, "httpMaxImageBytes"},
                                    std::pair{pictureMemoryBytes, "pictureMemoryBytes"},
                                    std::pair{videoAheadBytes, "videoAheadBytes"},
                                    std::pair{mediaCacheBytes, "mediaCacheBytes"},
                                    std::pair{pictureCacheBytes, "pictureCacheBytes"}}) {
    if (value < 0) problems.push_back(std::string(name) + " must not be negative");
  }
  for (const SceneRoute& route : routes) {
    // Catches a route whose index is still the default -1; whether a scene has the index is for
    // Module::CheckRoutes.
    if (route.sceneIndex < 0) {
      problems.push_back("route '" + route.name + "' has no sceneIndex");
    }
  }
  return problems;
}

// A variable that is set but empty still replaces the file's secret, and Problems() then reports 0
// characters.
void ApplySecretsFromEnvironment(Settings& settings) {
  if (const char* game = std::getenv(Settings::GameSecretVariable)) {
    settings.gameServerSecret = game;
  }
  if (const char* season = std::getenv(Settings::SeasonSecretVariable)) {
    settings.seasonServerSecret = season;
  }
}

std::optional<Settings> LoadSettingsFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read settings file " + file.string();
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = platform::ParseJson<Settings>(text.str());
  if (!parsed.Ok()) {
    if (error) {
      *error = "settings file " + file.string() + " is not a settings document" +
               (parsed.Error.empty() ? std::string() : ": " + parsed.Error);
    }
    return std::nullopt;
  }
  ApplySecretsFromEnvironment(parsed.Value);
  // The move is needed because a member of a local is not moved out implicitly.
  return std::move(parsed.Value);
}

}  // namespace touchline
