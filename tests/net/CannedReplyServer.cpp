/*
 * Answers each loopback connection on one background thread: it reads until the blank line that
 * ends the request head, stores what it read, then writes the fixed reply. The constructor listens
 * before it starts the thread, so clients can connect as soon as it returns. The destructor raises
 * the stop flag and joins. The mutex guards the stored request, which the test reads from its own
 * thread.
 */
#include "tests/net/CannedReplyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace touchline::testing {

namespace {
constexpr int PollMs = 50;
constexpr int MaxPolls = 100;  // about 5 s for a client to send its request
}  // namespace

CannedReplyServer::CannedReplyServer(std::string text) : reply(std::move(text)) {
  listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // Port 0 lets the kernel pick a free one, which getsockname reads back.
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port = ntohs(address.sin_port);
  thread = std::thread([this] { Serve(); });
}

CannedReplyServer::~CannedReplyServer() {
  stopping = true;
  if (thread.joinable()) thread.join();
  ::close(listener);
}

void CannedReplyServer::Serve() {
  while (!stopping) {
    pollfd waiting{listener, POLLIN, 0};
    // The timeout brings the loop back to the stop flag.
    if (::poll(&waiting, 1, PollMs) <= 0) continue;
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

std::string CannedReplyServer::LastRequest() const {
  std::lock_guard lock(mutex);
  return lastRequest;
}

void CannedReplyServer::Answer(int connection) {
  std::string request;
  char buffer[4096];
  // Only silent polls count towards the limit.
  for (int polls = 0; polls < MaxPolls && request.find("\r\n\r\n") == std::string::npos;) {
    pollfd waiting{connection, POLLIN, 0};
    if (::poll(&waiting, 1, PollMs) <= 0) {
      ++polls;
      continue;
    }
    const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  {
    // Stored before replying, so a client holding the reply finds its request here.
    std::lock_guard lock(mutex);
    lastRequest = request;
  }
  std::size_t sent = 0;
  while (sent < reply.size()) {
    const ssize_t wrote =
        ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) return;
    sent += static_cast<std::size_t>(wrote);
  }
}

}  // namespace touchline::testing
