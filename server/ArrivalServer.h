#pragma once

#include <httplib.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "server/ArrivalLoop.h"
#include "server/ClientConnection.h"

namespace touchline::server {

// The library's server (plain or TLS) with its connections taken over once accepted: an
// ArrivalLoop gathers each request, and only a whole one takes a worker. The library still
// listens, parses, routes and answers; one request per connection.
template <typename Base>
class ArrivalServer final : public Base {
 public:
  template <typename... BaseArguments>
  ArrivalServer(ArrivalLoop::Limits limits, std::size_t workers, ArrivalLoop::Expired expired,
                BaseArguments&&... arguments)
      : Base(std::forward<BaseArguments>(arguments)...), pool(workers) {
    for (std::size_t i = 0; i < ArrivalThreads; ++i) {
      loops.push_back(std::make_unique<ArrivalLoop>(
          limits,
          [this](std::shared_ptr<ClientConnection> connection) {
            pool.enqueue([this, connection] { Serve(*connection); });
          },
          expired));
    }
    // The accept loop hands each socket straight to an arrival loop: no worker is needed yet.
    this->new_task_queue = [] { return new InlineTaskQueue; };
  }

  // Closes the connections still arriving and waits for the requests under way. Call it after
  // the listener has stopped, before anything the handlers use goes away.
  ~ArrivalServer() override {
    for (auto& loop : loops) loop->Stop();
    pool.shutdown();
  }

 private:
  class InlineTaskQueue final : public httplib::TaskQueue {
   public:
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override {}
  };

  static constexpr bool Secure = std::is_base_of_v<httplib::SSLServer, Base>;
  // A few, so that a burst of connections (or TLS handshakes) is gathered side by side.
  static constexpr std::size_t ArrivalThreads = 4;

  bool process_and_close_socket(socket_t socket) override {
    SSL* tls = nullptr;
    if constexpr (Secure) {
      tls = SSL_new(this->ssl_context());
      if (tls == nullptr || SSL_set_fd(tls, socket) != 1) {
        SSL_free(tls);
        ::close(socket);
        return false;
      }
      SSL_set_accept_state(tls);
    }
    // Called from the accept loop's one thread only.
    loops[nextLoop++ % loops.size()]->Add(socket, tls);
    return true;
  }

  void Serve(ClientConnection& connection) {
    bool closed = false;
    bool answered = this->process_request(connection, true, closed,
                                          [&]([[maybe_unused]] httplib::Request& request) {
                                            if constexpr (Secure)
                                              request.ssl = connection.TlsSession();
                                          });
    if (answered) connection.SetGraceful();
  }

  httplib::ThreadPool pool;
  std::vector<std::unique_ptr<ArrivalLoop>> loops;
  std::size_t nextLoop = 0;
};

}  // namespace touchline::server
