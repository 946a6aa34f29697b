#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace touchline::server::testing {

// A client on a bare loopback socket, so that it can send a request as slowly as it likes, or
// several at once, and see exactly what the server sends and when it closes.
class RawClient {
 public:
  using Clock = std::chrono::steady_clock;
  // The longest a wait for the server lasts; far above any deadline a test sets.
  static constexpr auto Bound = std::chrono::seconds(20);

  explicit RawClient(int port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return connected; }
  int Socket() const { return socket; }
  bool Send(std::string_view bytes);
  // Waits up to `wait` for the server to answer or close; false when it did neither. Whatever
  // it sent is added to `answer`; `closed` tells whether it has closed.
  bool Await(std::chrono::milliseconds wait);
  // Reads until the server closes, within the bound.
  bool AwaitClose();
  // Reads until `answer` holds `count` whole answers, within the bound; the connection may
  // stay open after them.
  bool AwaitAnswers(std::size_t count = 1);
  // How many whole answers (heads and their Content-Length bytes) `bytes` holds.
  static std::size_t AnswersIn(std::string_view bytes);

  std::string answer;
  bool closed = false;

 private:
  int socket;
  bool connected = false;
};

}  // namespace touchline::server::testing
