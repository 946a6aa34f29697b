#pragma once

#include <httplib.h>

#include <string>
#include <string_view>
#include <thread>

#include "tests/support/AcceptLoop.h"

namespace touchline::testing {

// An HTTP server on a free loopback port, served on a thread of its own, for tests that play a
// peer. Routes go on Http() before Start(). Targets that use it link cpp-httplib.
class LoopbackServer {
 public:
  LoopbackServer() {
    // One request per connection: an idle kept-alive connection would hold a server thread,
    // and the stop, until its timeout.
    server.set_keep_alive_max_count(1);
  }
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& Http() { return server; }

  // False when no port could be had or the server did not come up in time.
  bool Start() {
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    // Enough workers for every request a test holds at once.
    return RunAcceptLoop(server, thread, 16);
  }
  void Stop() {
    server.stop();
    if (thread.joinable()) thread.join();
  }

  bool Running() const { return port > 0; }
  std::string Url(std::string_view path = {}) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
  }

 private:
  httplib::Server server;
  std::thread thread;
  int port = -1;
};

}  // namespace touchline::testing
