#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "server/FaultInjector.h"
#include "server/Secrets.h"

namespace touchline::server {

// How to start a reference server. Only dataDir is required.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  // With port 0: take the port of the last start kept in the data folder while it is free, and
  // keep the port taken for the next.
  bool reusePort = false;
  std::filesystem::path dataDir;
  // "sqlite:PATH" or "postgresql://…"; empty for the SQLite file in the data folder.
  std::string database;
  std::optional<std::filesystem::path> secretsFile;
  // Given outright (from the environment, say), so that every instance of a shared database
  // has the same; otherwise from the files.
  std::optional<Secrets> secrets;
  std::optional<std::string> adminToken;
  std::optional<std::filesystem::path> tlsCert;
  std::optional<std::filesystem::path> tlsKey;
  // The root URL written into documents when clients reach the server under another name
  // than host:port (for example when it listens on 0.0.0.0).
  std::optional<std::string> publicUrl;
  std::uint32_t seed = 1;
  int tsWindowSeconds = 300;
  // How long a client may take to send a whole request (head and body) after connecting;
  // then its connection is closed, so slow clients cannot hold the server's workers.
  std::chrono::milliseconds requestDeadline{10'000};
  // How long a connection kept open after an answer may rest before its next request begins.
  std::chrono::milliseconds idleTimeout{5'000};
  // While this many connections are open (arriving or resting), answers close theirs; 0 for
  // half of the descriptors the process may open.
  std::size_t keptConnections = 0;
  std::vector<std::pair<std::string, Fault>> faults;
  // Plays a match live from the start: kick-off a minute later, the end a few minutes after,
  // simulated fans voting in between.
  bool liveDemo = false;
  platform::WallClock* clock = nullptr;  // the system clock when null
  platform::Log* log = nullptr;          // silent when null
};

}  // namespace touchline::server
