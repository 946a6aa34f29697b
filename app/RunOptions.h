#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace touchline::app {

// What `touchline run` was asked to do.
struct RunOptions {
  std::optional<std::string> experience;  // a route name of the settings
  std::optional<int> sceneId;
  std::optional<std::string> userName, email, userId;
  std::optional<std::string> configUrl;
  std::filesystem::path dataDir;
  std::optional<std::filesystem::path> settingsFile;
  bool embeddedServer = true;
  int serverPort = 0;
  bool liveDemo = false;  // the embedded server plays a match live
  bool headless = false;  // no window even where a display is
  std::optional<double> seconds;
  std::optional<std::filesystem::path> script;
  std::optional<std::string> dump;  // a file, or "-" for standard output
  int screenWidth = 1080, screenHeight = 1920;
  bool phoneBridge = false;
  std::optional<std::filesystem::path> screenshot;  // a PNG of the screen
  std::optional<double> screenshotAt;               // seconds into the run; else at its end
  bool verbose = false;
  std::optional<std::filesystem::path> assetsDir;  // the art; else the built-in assets folder
  std::optional<std::filesystem::path> fontsDir;   // holding DejaVuSans.ttf and -Bold.ttf
};

// The data folder when none is given: $XDG_DATA_HOME/touchline, ~/.local/share/touchline, or
// ./touchline-data.
std::filesystem::path DefaultDataDir();

// Adds the `run` command to `program`; parsing fills `options`.
CLI::App& AddRunCommand(CLI::App& program, RunOptions& options);

}  // namespace touchline::app
