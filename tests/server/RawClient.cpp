/*
 * Talks to a server over a plain TCP socket and gathers whatever comes back in `answer`. Await
 * does one poll and at most one read; AwaitClose and AwaitAnswers repeat it in slices of 100 ms
 * until their condition holds or Bound has passed. AnswersIn counts from the start of the bytes at
 * each call, so `answer` must keep its beginning.
 */
#include "tests/server/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace touchline::server::testing {

RawClient::RawClient(int port) : socket(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed connect does not throw; the caller learns of it from Connected().
  connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

RawClient::~RawClient() {
  ::close(socket);
}

bool RawClient::Send(std::string_view bytes) {
  // MSG_NOSIGNAL makes a write to a closed connection fail instead of raising SIGPIPE, which would
  // end the test program. A partial send counts as failure.
  return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(bytes.size());
}

bool RawClient::Await(std::chrono::milliseconds wait) {
  pollfd entry{socket, POLLIN, 0};
  if (::poll(&entry, 1, static_cast<int>(wait.count())) <= 0) return false;
  char buffer[4096];
  ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
  if (count > 0) {
    answer.append(buffer, static_cast<std::size_t>(count));
  } else {
    // Zero is an orderly end and a negative count an error such as a reset; both end the waiting
    // loops.
    closed = true;
  }
  return true;
}

bool RawClient::AwaitClose() {
  const auto limit = Clock::now() + Bound;
  while (!closed && Clock::now() < limit) Await(std::chrono::milliseconds(100));
  return closed;
}

bool RawClient::AwaitAnswers(std::size_t count) {
  const auto limit = Clock::now() + Bound;
  while (AnswersIn(answer) < count && !closed && Clock::now() < limit) {
    Await(std::chrono::milliseconds(100));
  }
  return AnswersIn(answer) >= count;
}

std::size_t RawClient::AnswersIn(std::string_view bytes) {
  constexpr std::string_view LengthField = "\r\nContent-Length: ";
  std::size_t count = 0;
  for (;;) {
    const std::size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) return count;
    // The match is case-sensitive and needs the line break before the name. An answer without the
    // field counts as having no body.
    const std::size_t field = bytes.substr(0, headEnd).find(LengthField);
    std::size_t length = 0;
    if (field != std::string_view::npos) {
      for (std::size_t at = field + LengthField.size(); at < headEnd; ++at) {
        if (bytes[at] < '0' || bytes[at] > '9') break;
        length = length * 10 + static_cast<std::size_t>(bytes[at] - '0');
      }
    }
    // With the blank line found at 40 and a length of 5, the answer takes 40 + 4 + 5 = 49 bytes;
    // with 48 it is not counted yet.
    const std::size_t whole = headEnd + 4 + length;
    if (bytes.size() < whole) return count;
    ++count;
    bytes.remove_prefix(whole);
  }
}

}  // namespace touchline::server::testing
