#include "server/KeptPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/storage/DurableFile.h"

namespace touchline::server {

std::optional<int> ReadKeptPort(const std::filesystem::path& dataDir) {
  std::ifstream in(dataDir / KeptPortFileName);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string kept = text.str();
  int port = 0;
  const auto [end, failure] = std::from_chars(kept.data(), kept.data() + kept.size(), port);
  if (failure != std::errc() || port <= 0 || port > 65535) return std::nullopt;
  if (end != kept.data() + kept.size() && *end != '\n') return std::nullopt;
  return port;
}

bool KeepPort(const std::filesystem::path& dataDir, int port, std::string* error) {
  return platform::WriteFileDurably(dataDir / KeptPortFileName, std::to_string(port) + "\n", 0600,
                                    platform::WhenPresent::Replace, error);
}

bool PortIsFree(const std::string& host, int port) {
  sockaddr_storage address{};
  socklen_t length = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
  if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    // Listening on every address includes loopback.
    if (v4->sin_addr.s_addr == htonl(INADDR_ANY)) v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<std::uint16_t>(port));
    length = sizeof *v4;
  } else if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    if (IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr)) v6->sin6_addr = in6addr_loopback;
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<std::uint16_t>(port));
    length = sizeof *v6;
  } else {
    return false;
  }
  // A connection that is refused means nothing listens. Binding would not tell: connections of
  // the last run waiting out their close hold the port against a plain bind, and a bind with
  // SO_REUSEPORT succeeds beside another server of the same user.
  const int probe = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const timeval bound{1, 0};
  ::setsockopt(probe, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  const bool refused =
      ::connect(probe, reinterpret_cast<sockaddr*>(&address), length) != 0 && errno == ECONNREFUSED;
  ::close(probe);
  return refused;
}

}  // namespace touchline::server
