#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/json/JsonField.h"

namespace touchline {

// One routing entry of the first scene: the experience id the host writes under scene_id, the
// scene it opens, and whether that experience uses the camera.
struct SceneRoute {
  std::string name;  // the program's --experience word
  int sceneId = -1;
  int sceneIndex = -1;
  bool checkCameraPermission = false;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"name", &SceneRoute::name},
                      JsonField{"sceneId", &SceneRoute::sceneId},
                      JsonField{"sceneIndex", &SceneRoute::sceneIndex},
                      JsonField{"checkCameraPermission", &SceneRoute::checkCameraPermission}};
  }
};

// The module's built-in settings: server and file URLs, the routing table and the signing
// secrets. They come from a settings file (and the environment for the secrets), never from
// the source, so that no host name or secret is built in.
struct Settings {
  static constexpr std::size_t SecretLength = 40;
  static constexpr const char* GameSecretVariable = "TOUCHLINE_GAME_SECRET";
  static constexpr const char* SeasonSecretVariable = "TOUCHLINE_SEASON_SECRET";

  std::string gameServerUrl;            // prediction game server base
  std::string seasonServerUrl;          // soccer and season server base
  std::string configUrl;                // default of config_url
  std::string portalConfigUrl;          // default of lumo_config
  std::string portalAmbienceUrl;        // the portal world's background sound
  std::string targetsFeedUrl;           // targets feed until the configuration names one
  std::string goalOfTheSeasonFeedUrl;   // goal-of-the-season feed
  std::string loadingPlaceholderUrl;    // stands in for an absent image URL
  std::string headshotPlaceholderUrl;   // a player card's headshot when the feed names none
  std::string multipleWinnersIconUrl;   // icon of a match with several winners
  std::string logoPrefix;               // team logos: prefix + code in lower case + "_dark.png"
  std::string sponsorLinkUrl;           // opened by a tap on the instruction screen's sponsor
  std::string seasonBackgroundUrl;      // the season vote's background picture
  std::string seasonInstructionsUrl;    // the season vote's instruction picture
  std::string caBundle;                 // CA certificates for HTTPS; empty: the system's
  std::int64_t httpInFlightBytes = 0;   // what downloads in flight may hold; 0: the built-in
  std::int64_t httpMaxImageBytes = 0;   // the cap of one picture's body; 0: the built-in
  std::int64_t pictureMemoryBytes = 0;  // what decoded pictures may hold; 0: the built-in
  std::int64_t videoAheadBytes = 0;     // what the players' pictures decoded ahead may hold
  std::int64_t mediaCacheBytes = 0;     // the cap of the clips cached on disk; 0: the built-in
  std::int64_t pictureCacheBytes = 0;   // the cap of the pictures cached on disk; 0: built-in
  // Seconds between the targets feed's refreshes while the match game is open, in place of the
  // configuration's updateInterval; 0: no refreshes; negative: the configuration decides.
  std::int64_t feedRefreshSeconds = -1;
  std::vector<SceneRoute> routes;
  std::string gameServerSecret;
  std::string seasonServerSecret;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"gameServerUrl", &Settings::gameServerUrl},
                      JsonField{"seasonServerUrl", &Settings::seasonServerUrl},
                      JsonField{"configUrl", &Settings::configUrl},
                      JsonField{"portalConfigUrl", &Settings::portalConfigUrl},
                      JsonField{"portalAmbienceUrl", &Settings::portalAmbienceUrl},
                      JsonField{"targetsFeedUrl", &Settings::targetsFeedUrl},
                      JsonField{"goalOfTheSeasonFeedUrl", &Settings::goalOfTheSeasonFeedUrl},
                      JsonField{"loadingPlaceholderUrl", &Settings::loadingPlaceholderUrl},
                      JsonField{"headshotPlaceholderUrl", &Settings::headshotPlaceholderUrl},
                      JsonField{"multipleWinnersIconUrl", &Settings::multipleWinnersIconUrl},
                      JsonField{"logoPrefix", &Settings::logoPrefix},
                      JsonField{"sponsorLinkUrl", &Settings::sponsorLinkUrl},
                      JsonField{"seasonBackgroundUrl", &Settings::seasonBackgroundUrl},
                      JsonField{"seasonInstructionsUrl", &Settings::seasonInstructionsUrl},
                      JsonField{"caBundle", &Settings::caBundle},
                      JsonField{"httpInFlightBytes", &Settings::httpInFlightBytes},
                      JsonField{"httpMaxImageBytes", &Settings::httpMaxImageBytes},
                      JsonField{"pictureMemoryBytes", &Settings::pictureMemoryBytes},
                      JsonField{"videoAheadBytes", &Settings::videoAheadBytes},
                      JsonField{"mediaCacheBytes", &Settings::mediaCacheBytes},
                      JsonField{"pictureCacheBytes", &Settings::pictureCacheBytes},
                      JsonField{"feedRefreshSeconds", &Settings::feedRefreshSeconds},
                      JsonField{"routes", &Settings::routes},
                      JsonField{"gameServerSecret", &Settings::gameServerSecret},
                      JsonField{"seasonServerSecret", &Settings::seasonServerSecret}};
  }

  // The URLs of a reference server at `rootUrl` (its /game, /season and /files bases) and the
  // standard routing table; secrets are left empty for the caller.
  static Settings ForServerRoot(std::string_view rootUrl);
  // Points every server URL at a reference server at `rootUrl`; the rest stays as it is.
  void PointAt(std::string_view rootUrl);
  // The standard routing table: match game, season vote, AR portal, face paint, soccer.
  static std::vector<SceneRoute> StandardRoutes();

  const SceneRoute* RouteNamed(std::string_view routeName) const;
  // Problems a run would trip over (a secret of the wrong length, a route without a scene).
  std::vector<std::string> Problems() const;
  // The same without the secrets, for a run whose secrets come from the embedded server.
  std::vector<std::string> ProblemsBesidesSecrets() const;
};

// Reads a settings file; the environment's secrets replace the file's. Gives nothing and an
// error text when the file cannot be read or is not a settings document.
std::optional<Settings> LoadSettingsFile(const std::filesystem::path& file, std::string* error);
// Replaces the secrets with TOUCHLINE_GAME_SECRET / TOUCHLINE_SEASON_SECRET where set.
void ApplySecretsFromEnvironment(Settings& settings);

}  // namespace touchline
