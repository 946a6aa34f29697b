#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackServer.h"

namespace touchline::testing {

// A loopback server that records the vote posts it receives as they arrived, answers them with a
// status the test sets, and can hold each one until the test lets it go, for completions in an
// order of the test's choosing. Every wait is bounded.
class VoteCaptureServer {
 public:
  struct Post {
    std::string target;  // path and query as sent
    std::string contentType;
    std::string body;
  };

  VoteCaptureServer();
  ~VoteCaptureServer();
  VoteCaptureServer(const VoteCaptureServer&) = delete;
  VoteCaptureServer& operator=(const VoteCaptureServer&) = delete;

  bool Running() const { return loopback.Running(); }
  // The server's root URL, standing for the game server's base.
  std::string Url() const;

  void AnswerWith(int status);
  // Posts from now on wait until a later Release() names a text that their body contains.
  void HoldAll();
  void Release(const std::string& bodyFragment);

  std::vector<Post> Posts() const;
  bool WaitPosts(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(10));

 private:
  LoopbackServer loopback;

  mutable std::mutex mutex;
  std::condition_variable changed;
  std::vector<Post> posts;
  std::set<std::string> released;
  int status = 200;
  bool holding = false;
  bool stopping = false;
};

}  // namespace touchline::testing
