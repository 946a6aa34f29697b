#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace touchline::server {

// The port a server took on its last start, kept in its data folder, so that a client's caches
// keyed by URL (pictures, clips) still hit after a restart.
inline constexpr const char* KeptPortFileName = "port";

// The kept port; nothing when there is none or the file holds no port number.
std::optional<int> ReadKeptPort(const std::filesystem::path& dataDir);
// Keeps `port` for the next start, written whole or not at all.
bool KeepPort(const std::filesystem::path& dataDir, int port, std::string* error);

// Whether nothing listens on `port` of the numeric address `host`. Servers listen with
// SO_REUSEPORT, so a bind alone would share a port another server of the same user listens on.
bool PortIsFree(const std::string& host, int port);

}  // namespace touchline::server
