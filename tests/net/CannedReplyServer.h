#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace touchline::testing {

// A bare TCP server on 127.0.0.1 that answers every connection with fixed bytes and closes
// it, for replies no HTTP library would send (wrong lengths, cut-off bodies).
class CannedReplyServer {
 public:
  explicit CannedReplyServer(std::string reply);
  ~CannedReplyServer();
  CannedReplyServer(const CannedReplyServer&) = delete;
  CannedReplyServer& operator=(const CannedReplyServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
  // The head of the last request received.
  std::string LastRequest() const;

 private:
  void Serve();
  void Answer(int connection);

  std::string reply;
  int listener = -1;
  int port = -1;
  std::atomic<bool> stopping{false};
  mutable std::mutex mutex;
  std::string lastRequest;
  std::thread thread;
};

}  // namespace touchline::testing
