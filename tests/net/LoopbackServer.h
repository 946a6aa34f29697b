#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace touchline::testing {

// An httplib server (plain or TLS) on a free 127.0.0.1 port, run on its own thread. Register
// routes on Server() before Start().
class LoopbackServer {
 public:
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server = nullptr,
                          std::string scheme = "http");
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& Server() { return *server; }
  // Returns false when the server could not bind or did not come up in time.
  bool Start();
  std::string Url(std::string_view path) const;

 private:
  std::unique_ptr<httplib::Server> server;
  std::string scheme;
  int port = -1;
  std::thread thread;
};

// A loopback port with nothing listening on it.
int ClosedPort();

}  // namespace touchline::testing
