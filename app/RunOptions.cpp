/*
 * Declares the `run` subcommand and its options, and works out where data is kept by default.
 * Parsing writes straight into the caller's RunOptions through references held by the CLI11
 * options, so that object must stay in place until parsing is over. Checks of form and range
 * happen here, while whatever needs a file or the settings is left to the run itself.
 */
#include "app/RunOptions.h"

#include <charconv>
#include <cstdlib>

#include "platform/cli/CommandLine.h"

namespace touchline::app {

namespace {

namespace cli = platform::cli;

// The largest side accepted, itself included.
constexpr int MaxScreenSide = 16384;

// The whole text must be one number: from_chars stops at the first character that does not fit, so
// "1080px" fails the end test, and a number too big for int sets the error. Zero and negative
// sides parse but fail the range test, with `side` already overwritten.
bool ParseSide(std::string_view text, int& side) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  return error == std::errc() && end == text.data() + text.size() && side > 0 &&
         side <= MaxScreenSide;
}

bool ParseScreen(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find('x');
  // The npos test has to come first, since npos + 1 wraps round to 0. "1080x1920" splits into 1080
  // and 1920, while "1x2x3" leaves "2x3" for the height and is refused.
  return x != std::string_view::npos && ParseSide(text.substr(0, x), width) &&
         ParseSide(text.substr(x + 1), height);
}

CLI::Validator ScreenSize() {
  // CLI11 takes a non-empty result as the error message. The parsed numbers are dropped here,
  // because the option's own callback parses the text again.
  return CLI::Validator(
      [](std::string& value) -> std::string {
        int width = 0, height = 0;
        return ParseScreen(value, width, height) ? "" : "needs WIDTHxHEIGHT, got '" + value + "'";
      },
      "");
}

// An option whose value lands in a std::optional.
template <class T>
CLI::Option* Optional(CLI::App& command, const std::string& name, std::optional<T>& out,
                      const std::string& help) {
  // The callback runs only when the option was given, so an empty optional means it was left out.
  // It refers to the caller's field, which must outlive the parse.
  return command.add_option_function<T>(
      name, [&out](const T& value) { out = value; }, help);
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  // A variable that is set but empty counts as unset. With XDG_DATA_HOME=/srv/data the result is
  // /srv/data/touchline.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "touchline";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "touchline";
  }
  // A relative path, so the data then lands under whatever the working directory is.
  return "touchline-data";
}

CLI::App& AddRunCommand(CLI::App& program, RunOptions& options) {
  // Set before the options are declared, because --data-dir shows this value as its default and a
  // run without that option keeps it.
  options.dataDir = DefaultDataDir();
  CLI::App& run = *program.add_subcommand(
      "run", "Write the host's keys, start the module's first scene and run it until it quits");

  CLI::Option* experience = Optional(run, "--experience", options.experience,
                                     "The experience to open: a route name of the settings "
                                     "(match, season, portal, facepaint, soccer)")
                                ->type_name("NAME");
  // Any int is allowed, negative ones too. Giving it together with --experience is a parse error,
  // as both choose the scene id.
  Optional(run, "--scene-id", options.sceneId, "The id written under scene_id")
      ->type_name("N")
      ->check(cli::WholeNumber(INT32_MIN, INT32_MAX, "a whole number"))
      ->excludes(experience);
  Optional(run, "--user-name", options.userName, "Written under username")->type_name("S");
  Optional(run, "--email", options.email, "Written under email")->type_name("S");
  Optional(run, "--user-id", options.userId, "Written under vorn_id")->type_name("S");
  Optional(run, "--config-url", options.configUrl, "Written under config_url")->type_name("URL");
  run.add_option("--data-dir", options.dataDir,
                 "Where the stores, the bundle cache and the embedded server's data live")
      ->type_name("DIR")
      ->check(cli::NotEmpty("a folder"))
      ->default_str(options.dataDir.string());
  Optional(run, "--settings", options.settingsFile, "A settings file")->type_name("FILE");
  CLI::Option* noServer = run.add_flag_callback(
      "--no-server", [&options] { options.embeddedServer = false; },
      "Do not start the reference server in-process (then --settings is needed)");
  // Excludes --no-server because the embedded server is what plays the match.
  run.add_flag("--live-demo", options.liveDemo,
               "The embedded server plays a match live: kick-off a minute after the start")
      ->excludes(noServer);
  // 0 is valid and leaves the choice of port open; the run then asks the server to reuse its last
  // one.
  run.add_option("--server-port", options.serverPort,
                 "The embedded server's loopback port (default: a free one)")
      ->type_name("N")
      ->check(cli::WholeNumber(0, 65535, "a port number"));
  run.add_flag("--headless", options.headless, "No window");
  // 0 is accepted and ends the run before its first frame, as the time is checked ahead of each
  // frame.
  Optional(run, "--seconds", options.seconds, "Stop after this many seconds")
      ->type_name("S")
      ->check(cli::NumberAtLeast(0, "a non-negative number"));
  Optional(run, "--script", options.script, "Play a script of taps, drags, keys and waits")
      ->type_name("FILE");
  Optional(run, "--dump", options.dump,
           "Write the state as JSON at the end and for each dump line of the script "
           "(a file, or - for standard output)")
      ->type_name("FILE|-");
  run.add_option_function<std::string>(
         "--screen",
         [&options](const std::string& value) {
           // The result can be ignored: CLI11 runs the check below before this callback, so the
           // text is known to parse.
           ParseScreen(value, options.screenWidth, options.screenHeight);
         },
         "Screen size in pixels, WIDTHxHEIGHT (default 1080x1920)")
      ->type_name("WxH")
      ->check(ScreenSize());
  // These lines share standard output with the dumps of `--dump -`, so a reader of both has to
  // tell them apart.
  run.add_flag("--phone-bridge", options.phoneBridge,
               "A host bridge that claims the phone platform and prints every host call as "
               "one JSON line on stdout");
  CLI::Option* screenshot =
      Optional(run, "--screenshot", options.screenshot,
               "Write a PNG of what the window (or the headless screen) shows, at --at or at "
               "the end of the run")
          ->type_name("FILE.png");
  // Refused without --screenshot. When it is left out, the picture is taken after the last frame,
  // except that a headless run with neither --seconds nor --script takes it at 0 and then ends.
  Optional(run, "--at", options.screenshotAt, "When the screenshot is taken, in seconds")
      ->type_name("S")
      ->check(cli::NumberAtLeast(0, "a non-negative number"))
      ->needs(screenshot);
  run.add_flag("--verbose", options.verbose, "Log the mean frame time at the end");
  Optional(run, "--assets", options.assetsDir, "The folder of the module's art (SVG)")
      ->type_name("DIR");
  Optional(run, "--fonts", options.fontsDir,
           "A folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf (default: fontconfig)")
      ->type_name("DIR");
  return run;
}

}  // namespace touchline::app
