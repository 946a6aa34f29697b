/*
 * Builds one ServerOptions from the command line and the environment, starts the reference server
 * with it and keeps the process alive until a stop signal. The options object carries all the
 * settings: main puts in its own default, AddServerOptions binds the flags to its fields, parsing
 * fills them, and ReadEnvironment then writes secrets and token over it. Stop signals are blocked
 * and the log is attached before the server starts, and main then sleeps in sigwait. Standard
 * output carries the root URL, while errors, log lines and the other addresses go to standard
 * error.
 */
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/cli/CommandLine.h"
#include "platform/runtime/Log.h"
#include "server/ReferenceServer.h"

namespace {

using touchline::server::ServerOptions;
namespace cli = touchline::platform::cli;

// Declares the options on `program`; parsing fills `options`.
void AddServerOptions(CLI::App& program, ServerOptions& options) {
  program.add_option("--host", options.host, "Address to listen on (only loopback unless told)")
      ->type_name("ADDR")
      ->capture_default_str();
  program.add_option("--port", options.port, "Port to listen on; 0 picks a free one")
      ->type_name("N")
      ->check(cli::WholeNumber(0, 65535, "a port number"))
      ->capture_default_str();
  program.add_option("--data-dir", options.dataDir, "Folder of the secrets, token and database")
      ->type_name("DIR")
      ->check(cli::NotEmpty("a folder"))
      ->capture_default_str();
  program
      .add_option("--database", options.database,
                  "sqlite:PATH (default: the file in the data folder) or postgresql://… shared "
                  "by several instances")
      ->type_name("URL")
      ->check(CLI::Validator(
          [](std::string& url) -> std::string {
            return url.starts_with("sqlite:") || url.starts_with("postgresql://") ||
                           url.starts_with("postgres://")
                       ? ""
                       : "needs sqlite:PATH or postgresql://…";
          },
          ""));
  program
      .add_option_function<std::string>(
          "--secrets-file", [&options](const std::string& file) { options.secretsFile = file; },
          "Signing secrets of your own: {\"gameServerSecret\": ..., \"seasonServerSecret\": ...}")
      ->type_name("FILE");
  CLI::Option* cert =
      program
          .add_option_function<std::string>(
              "--tls-cert", [&options](const std::string& file) { options.tlsCert = file; },
              "Serve HTTPS with this certificate (PEM)")
          ->type_name("FILE");
  CLI::Option* key =
      program
          .add_option_function<std::string>(
              "--tls-key", [&options](const std::string& file) { options.tlsKey = file; },
              "The certificate's private key (PEM)")
          ->type_name("FILE");
  // Set in both directions, because needs() works one way: either option without the other is then
  // a parse error.
  cert->needs(key);
  key->needs(cert);
  program.add_option("--seed", options.seed, "Which players, names and counts")
      ->type_name("N")
      ->check(cli::WholeNumber(0, 0xffffffffLL, "a whole number from 0 to 4294967295"))
      ->capture_default_str();
  program
      .add_option("--ts-window", options.tsWindowSeconds,
                  "Accepted clock difference of signed requests, in seconds")
      ->type_name("SECONDS")
      ->check(cli::WholeNumber(0, 86400, "a number of seconds from 0 to 86400"))
      ->capture_default_str();
  // The "10" is help text and sets nothing. Without the option the callback does not run and the
  // deadline keeps the value ServerOptions starts with, so the two have to be changed together.
  program
      .add_option_function<double>(
          "--request-deadline",
          [&options](double seconds) {
            // The cap of one day comes before the multiplication, which keeps a huge number within
            // what llround can return. 2.5 becomes 2500 ms, and the smallest accepted value,
            // 0.001, becomes 1 ms, so rounding cannot produce a deadline of zero.
            options.requestDeadline =
                std::chrono::milliseconds(std::llround(std::min(seconds, 86400.0) * 1000.0));
          },
          "Seconds a client has to send a whole request after connecting; then it is cut off")
      ->type_name("SECONDS")
      ->check(cli::NumberAtLeast(0.001, "a number of seconds above 0"))
      ->default_str("10");
  program
      .add_option_function<std::string>(
          "--public-url", [&options](const std::string& url) { options.publicUrl = url; },
          "The root URL written into documents when clients reach the server under another name")
      ->type_name("URL");
  program
      .add_option_function<std::vector<std::string>>(
          "--fault",
          [&options](const std::vector<std::string>& faults) {
            for (const std::string& text : faults) {
              // Dereferenced without a test because CLI11 runs the check below on each value
              // before this callback; a text that does not parse ends the parsing first. Dropping
              // that check would make this line undefined behaviour.
              options.faults.push_back(*touchline::server::ParseFaultOption(text));
            }
          },
          "Inject a fault on a path (repeatable); kinds: status[:code] delay[:ms] truncate "
          "malformed drop huge[:bytes]")
      ->type_name("PATH=KIND[:VALUE]")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            return touchline::server::ParseFaultOption(text)
                       ? ""
                       : "needs PATH=KIND[:VALUE], got '" + text + "'";
          },
          ""));
  program.add_flag("--live-demo", options.liveDemo,
                   "Play a match live: kick-off a minute after the start, the end a few minutes "
                   "later, simulated fans voting in between");
}

// The secrets and the admin token may come from the environment, so that every instance of a
// shared database is given the same without a file.
bool ReadEnvironment(ServerOptions& options) {
  const char* game = std::getenv("TOUCHLINE_GAME_SECRET");
  const char* season = std::getenv("TOUCHLINE_SEASON_SECRET");
  // True when exactly one of the two is set. A variable set to an empty string is not null and
  // counts as set.
  if ((game == nullptr) != (season == nullptr)) {
    std::cerr << "touchline-server: TOUCHLINE_GAME_SECRET and TOUCHLINE_SEASON_SECRET go "
                 "together\n";
    return false;
  }
  // Season needs no test of its own: past the check above, both are set or neither is. This runs
  // after parsing, so the environment replaces what the fields held.
  if (game != nullptr) options.secrets = touchline::server::Secrets{game, season};
  if (const char* token = std::getenv("TOUCHLINE_ADMIN_TOKEN")) options.adminToken = token;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  // Has to come before AddServerOptions, since capture_default_str copies the field's value at
  // that moment into the help; after parsing it would overwrite the user's folder.
  options.dataDir = "touchline-server-data";
  touchline::platform::CommandLine commandLine(
      "touchline-server",
      "The reference game and file server. Prints the root URL on its first line and serves "
      "until SIGINT or SIGTERM.");
  AddServerOptions(commandLine.App(), options);
  if (auto exitCode = commandLine.Parse(argc, argv, std::cout, std::cerr)) return *exitCode;
  if (!ReadEnvironment(options)) return 1;

  // Blocked before any thread starts, so that every thread inherits the mask and sigwait
  // below is the only place the signals arrive.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A signal that arrives while the server is still starting stays pending and is taken by sigwait
  // later, so startup is not cut off halfway.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Declared before the server because options keeps a plain pointer to it: locals are destroyed
  // in reverse order, so the log outlives the server.
  touchline::platform::Log log;
  log.AddSink([](touchline::platform::Log::Level level, std::string_view message) {
    std::cerr << touchline::platform::Log::PrintedLines(level, message);
  });
  options.log = &log;

  std::string error;
  auto server = touchline::server::ReferenceServer::Start(options, &error);
  if (!server) {
    std::cerr << "touchline-server: " << error << '\n';
    return 1;
  }
  // The flush matters: standard output into a pipe is buffered, and a parent process waiting for
  // the URL would otherwise see nothing until the exit.
  std::cout << server->RootUrl() << std::endl;
  // The environment is named only when secrets and token are both set in options; with just one of
  // them the data folder is printed.
  std::cerr << "game server:   " << server->GameUrl() << "\n"
            << "season server: " << server->SeasonUrl() << "\n"
            << "files:         " << server->FilesUrl() << "\n"
            << "configuration: " << server->FilesUrl() << "/config.json\n"
            << "secrets and admin token: "
            << (options.secrets && options.adminToken ? std::string("from the environment")
                                                      : options.dataDir.string())
            << "\n";

  int received = 0;
  sigwait(&stopSignals, &received);
  log.Info("[ReferenceServer] stopping on signal " + std::to_string(received));
  server->Stop();
  return 0;
}
