// The touchline program: the desktop host of the module.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/PrefsCommand.h"
#include "app/RunCommand.h"

namespace {

constexpr const char* Usage = R"(usage:
  touchline run [--experience match|season|portal|facepaint|soccer | --scene-id N]
                [--user-name S --email S --user-id S] [--config-url URL] [--data-dir DIR]
                [--settings FILE] [--no-server] [--server-port N] [--headless] [--seconds S]
                [--script FILE] [--dump FILE|-] [--screen WxH] [--phone-bridge]
  touchline prefs [--data-dir DIR] list | get KEY | set KEY VALUE [--int] | delete KEY
)";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? std::cerr : std::cout) << Usage;
    return args.empty() ? 2 : 0;
  }
  const std::vector<std::string_view> rest(args.begin() + 1, args.end());
  if (args[0] == "run") {
    std::string error;
    const auto options = touchline::app::ParseRunOptions(rest, &error);
    if (!options) {
      std::cerr << "touchline: " << error << " (touchline --help lists the options)\n";
      return 2;
    }
    return touchline::app::RunModule(*options);
  }
  if (args[0] == "prefs") return touchline::app::RunPrefs(rest);
  std::cerr << "touchline: unknown command '" << args[0] << "'\n" << Usage;
  return 2;
}
