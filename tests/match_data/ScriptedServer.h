#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/LoopbackServer.h"

namespace touchline::testing {

// A loopback HTTP server whose answers the test scripts by path and can hold back until the
// test releases them, for cases that need an exact completion order. Every wait is bounded.
class ScriptedServer {
 public:
  ScriptedServer();
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  bool Running() const { return loopback.Running(); }
  std::string Url(std::string_view path) const;

  // The body GETs of `path` (without the query) are answered with; unknown paths get a 404.
  void Reply(const std::string& path, std::string body);
  // Requests of `path` wait until Release(path).
  void Hold(const std::string& path);
  void Release(const std::string& path);

  int Requests(const std::string& path) const;
  int Answered(const std::string& path) const;
  // The value of header `name` on the last request of `path`.
  std::string LastHeader(const std::string& path, const std::string& name) const;
  // Every request target (path and query, as sent) in arrival order.
  std::vector<std::string> Targets() const;
  bool WaitRequests(const std::string& path, int count,
                    std::chrono::milliseconds bound = std::chrono::seconds(10)) const;
  bool WaitAnswered(const std::string& path, int count,
                    std::chrono::milliseconds bound = std::chrono::seconds(10)) const;

 private:
  LoopbackServer loopback;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, std::string> bodies;
  std::set<std::string> held;
  std::map<std::string, int> requests;
  std::map<std::string, int> answered;
  std::vector<std::string> targets;
  std::map<std::string, std::map<std::string, std::string>> lastHeaders;
  bool stopping = false;
};

}  // namespace touchline::testing
