#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace touchline::testing {

// Holds a loopback port, listening, for the test's duration: a server asked to take it cannot.
class PortHolder {
 public:
  PortHolder() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 1);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~PortHolder() { ::close(fd); }
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;

  int port = 0;

 private:
  int fd = -1;
};

}  // namespace touchline::testing
