/*
 * Runs an httplib server on a free loopback port for one test, plain or over TLS depending on the
 * server passed in. Routes are added first; Start then binds and begins accepting, and only after
 * that does Url give a usable address.
 */
#include "tests/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/AcceptLoop.h"

namespace touchline::testing {

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> made, std::string scheme)
    : server(made ? std::move(made) : std::make_unique<httplib::Server>()),
      scheme(std::move(scheme)) {}

LoopbackServer::~LoopbackServer() {
  // Without a running thread there is nothing to stop or wait for.
  if (!thread.joinable()) return;
  server->stop();
  thread.join();
}

bool LoopbackServer::Start() {
  port = server->bind_to_any_port("127.0.0.1");
  if (port <= 0) return false;
  // Enough workers for every handler a test holds at once.
  return RunAcceptLoop(*server, thread, 32);
}

std::string LoopbackServer::Url(std::string_view path) const {
  return scheme + "://127.0.0.1:" + std::to_string(port) + std::string(path);
}

int ClosedPort() {
  // Binding to port 0 makes the kernel choose a free port; -1 is returned if that fails.
  const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = -1;
  if (::bind(socketFd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(socketFd);  // bound but never listening: connections are refused
  return port;
}

}  // namespace touchline::testing
