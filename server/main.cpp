#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/runtime/Log.h"
#include "server/ReferenceServer.h"

namespace {

using touchline::server::ServerOptions;

constexpr const char* Usage =
    "usage: touchline-server [--host 127.0.0.1] [--port N] [--data-dir DIR]\n"
    "                        [--secrets-file F] [--tls-cert F --tls-key F] [--seed N]\n"
    "                        [--ts-window SECONDS] [--public-url URL]\n"
    "                        [--fault PATH=KIND[:VALUE]]...\n"
    "Prints the root URL on its first line and serves until SIGINT or SIGTERM.\n"
    "Fault kinds: status[:code] delay[:ms] truncate malformed drop huge[:bytes].\n";

bool ParseInt(std::string_view text, long long low, long long high, long long& value) {
  try {
    std::size_t used = 0;
    value = std::stoll(std::string(text), &used);
    return used == text.size() && value >= low && value <= high;
  } catch (const std::exception&) {
    return false;
  }
}

// False with a message on stderr for anything it does not understand.
bool ParseArguments(int argc, char** argv, ServerOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::cout << Usage;
      std::exit(0);
    }
    if (i + 1 >= argc) {
      std::cerr << "touchline-server: " << flag << " needs a value\n" << Usage;
      return false;
    }
    std::string_view value = argv[++i];
    long long number = 0;
    bool ok = true;
    if (flag == "--host") {
      options.host = value;
    } else if (flag == "--port") {
      ok = ParseInt(value, 0, 65535, number);
      options.port = static_cast<int>(number);
    } else if (flag == "--data-dir") {
      options.dataDir = value;
    } else if (flag == "--secrets-file") {
      options.secretsFile = value;
    } else if (flag == "--tls-cert") {
      options.tlsCert = value;
    } else if (flag == "--tls-key") {
      options.tlsKey = value;
    } else if (flag == "--seed") {
      ok = ParseInt(value, 0, 0xffffffffLL, number);
      options.seed = static_cast<std::uint32_t>(number);
    } else if (flag == "--ts-window") {
      ok = ParseInt(value, 0, 86400, number);
      options.tsWindowSeconds = static_cast<int>(number);
    } else if (flag == "--public-url") {
      options.publicUrl = value;
    } else if (flag == "--fault") {
      auto fault = touchline::server::ParseFaultOption(value);
      ok = fault.has_value();
      if (ok) options.faults.push_back(*fault);
    } else {
      std::cerr << "touchline-server: unknown option " << flag << "\n" << Usage;
      return false;
    }
    if (!ok) {
      std::cerr << "touchline-server: bad value for " << flag << ": " << value << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  options.dataDir = "touchline-server-data";
  if (!ParseArguments(argc, argv, options)) return 2;

  // Blocked before any thread starts, so that every thread inherits the mask and sigwait
  // below is the only place the signals arrive.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  touchline::platform::Log log;
  log.AddSink([](touchline::platform::Log::Level level, std::string_view message) {
    std::cerr << touchline::platform::Log::LevelName(level) << ": " << message << '\n';
  });
  options.log = &log;

  std::string error;
  auto server = touchline::server::ReferenceServer::Start(options, &error);
  if (!server) {
    std::cerr << "touchline-server: " << error << '\n';
    return 1;
  }
  std::cout << server->RootUrl() << std::endl;
  std::cerr << "game server:   " << server->GameUrl() << "\n"
            << "season server: " << server->SeasonUrl() << "\n"
            << "files:         " << server->FilesUrl() << "\n"
            << "configuration: " << server->FilesUrl() << "/config.json\n"
            << "secrets and admin token: " << options.dataDir.string() << "\n";

  int received = 0;
  sigwait(&stopSignals, &received);
  log.Info("[ReferenceServer] stopping on signal " + std::to_string(received));
  server->Stop();
  return 0;
}
