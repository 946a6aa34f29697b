#include "app/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>

namespace touchline::app {

namespace {

template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseScreen(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
         width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "touchline";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "touchline";
  }
  return "touchline-data";
}

std::optional<RunOptions> ParseRunOptions(const std::vector<std::string_view>& args,
                                          std::string* error) {
  RunOptions options;
  options.dataDir = DefaultDataDir();
  auto fail = [error](std::string message) -> std::optional<RunOptions> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    // Flags without a value.
    if (option == "--no-server") {
      options.embeddedServer = false;
      continue;
    }
    if (option == "--headless") {
      options.headless = true;
      continue;
    }
    if (option == "--phone-bridge") {
      options.phoneBridge = true;
      continue;
    }
    static constexpr std::string_view valued[] = {
        "--experience", "--scene-id", "--user-name", "--user-id",     "--email",
        "--config-url", "--data-dir", "--settings",  "--server-port", "--seconds",
        "--script",     "--dump",     "--screen"};
    if (std::find(std::begin(valued), std::end(valued), option) == std::end(valued)) {
      return fail("unknown option '" + std::string(option) + "'");
    }
    if (i + 1 >= args.size()) return fail("option " + std::string(option) + " needs a value");
    const std::string_view value = args[++i];
    const std::string text(value);
    if (option == "--experience") {
      options.experience = text;
    } else if (option == "--scene-id") {
      int id = 0;
      if (!ParseNumber(value, id))
        return fail("--scene-id needs a whole number, got '" + text + "'");
      options.sceneId = id;
    } else if (option == "--user-name") {
      options.userName = text;
    } else if (option == "--email") {
      options.email = text;
    } else if (option == "--user-id") {
      options.userId = text;
    } else if (option == "--config-url") {
      options.configUrl = text;
    } else if (option == "--data-dir") {
      if (text.empty()) return fail("--data-dir needs a folder");
      options.dataDir = text;
    } else if (option == "--settings") {
      options.settingsFile = text;
    } else if (option == "--server-port") {
      int port = 0;
      if (!ParseNumber(value, port) || port < 0 || port > 65535) {
        return fail("--server-port needs a port number, got '" + text + "'");
      }
      options.serverPort = port;
    } else if (option == "--seconds") {
      double seconds = 0;
      if (!ParseNumber(value, seconds) || !(seconds >= 0)) {
        return fail("--seconds needs a non-negative number, got '" + text + "'");
      }
      options.seconds = seconds;
    } else if (option == "--script") {
      options.script = text;
    } else if (option == "--dump") {
      options.dump = text;
    } else if (option == "--screen") {
      if (!ParseScreen(value, options.screenWidth, options.screenHeight)) {
        return fail("--screen needs WIDTHxHEIGHT, got '" + text + "'");
      }
    }
  }
  if (options.experience && options.sceneId) {
    return fail("give either --experience or --scene-id, not both");
  }
  return options;
}

}  // namespace touchline::app
