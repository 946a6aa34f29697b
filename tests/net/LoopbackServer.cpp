#include "tests/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace touchline::testing {

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> made, std::string scheme)
    : server(made ? std::move(made) : std::make_unique<httplib::Server>()),
      scheme(std::move(scheme)) {
  // Enough workers for every handler a test holds at once.
  server->new_task_queue = [] { return new httplib::ThreadPool(32); };
}

LoopbackServer::~LoopbackServer() {
  if (!thread.joinable()) return;
  server->stop();
  thread.join();
}

bool LoopbackServer::Start() {
  port = server->bind_to_any_port("127.0.0.1");
  if (port <= 0) return false;
  thread = std::thread([this] { server->listen_after_bind(); });
  // stop() is a no-op until the accept loop runs, so wait for it (bounded).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server->is_running()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

std::string LoopbackServer::Url(std::string_view path) const {
  return scheme + "://127.0.0.1:" + std::to_string(port) + std::string(path);
}

int ClosedPort() {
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
