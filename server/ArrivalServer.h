#pragma once

#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "server/ArrivalLoop.h"
#include "server/ClientConnection.h"
#include "server/HeldRequests.h"
#include "server/KeptReply.h"
#include "server/RequestFraming.h"

namespace touchline::server {

// The library's server (plain or TLS) with its connections taken over once accepted: an
// ArrivalLoop gathers each request, and only a whole one takes a worker, once it is no longer
// held back. The library still listens, parses, routes and answers; one request per
// connection. With AcceptAlongside the arrival loops also accept on listening sockets of their
// own.
template <typename Base>
class ArrivalServer final : public Base {
 public:
  // How long a whole request for a path is to wait before it takes a worker.
  using HoldFor = std::function<std::chrono::milliseconds(const std::string& path)>;

  template <typename... BaseArguments>
  ArrivalServer(ArrivalLoop::Limits limits, std::size_t workers, ArrivalLoop::Expired expired,
                BaseArguments&&... arguments)
      : Base(std::forward<BaseArguments>(arguments)...),
        pool(workers),
        held(
            [this](std::shared_ptr<ClientConnection> connection) { Work(std::move(connection)); }) {
    for (std::size_t i = 0; i < ArrivalThreads; ++i) {
      loops.push_back(std::make_unique<ArrivalLoop>(
          limits,
          [this](std::shared_ptr<ClientConnection> connection) { Arrived(std::move(connection)); },
          expired));
    }
    // The accept loop hands each socket straight to an arrival loop: no worker is needed yet.
    this->new_task_queue = [] { return new InlineTaskQueue; };
  }

  // Once the library's socket is bound (with SO_REUSEPORT), gives each arrival loop a listening
  // socket of its own on the same address: the kernel then spreads a burst of connections over
  // the loops, each accepted, read and handed to a worker by one thread, where the library's
  // single accept loop would take them one after another and pass each on to a loop. False
  // when the address cannot be shared: the library's accept loop then takes what the loops
  // without a socket of their own would have.
  bool AcceptAlongside(int backlog) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(this->svr_sock_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return false;
    }
    for (auto& loop : loops) {
      const int own = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      const int yes = 1;
      if (own < 0 || ::setsockopt(own, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes) != 0 ||
          ::bind(own, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
          ::listen(own, backlog) != 0) {
        if (own >= 0) ::close(own);
        return false;
      }
      ArrivalLoop::OpenSession open;
      if constexpr (Secure) open = [this](int socket) { return OpenTls(socket); };
      loop->AcceptOn(own, std::move(open));
    }
    return true;
  }

  // Set before the server takes connections.
  void HoldBy(HoldFor holdFor) { holding = std::move(holdFor); }
  // Requests held back right now.
  std::size_t Held() const { return held.Count(); }

  // Closes the connections still arriving, serves the ones held back at once and waits for the
  // requests under way. Call it after the listener has stopped, before anything the handlers
  // use goes away.
  ~ArrivalServer() override {
    for (auto& loop : loops) loop->Stop();
    held.Stop();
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

  // A server session on the socket, or nullptr.
  SSL* OpenTls(int socket) {
    SSL* tls = SSL_new(this->ssl_context());
    if (tls == nullptr || SSL_set_fd(tls, socket) != 1) {
      SSL_free(tls);
      return nullptr;
    }
    SSL_set_accept_state(tls);
    return tls;
  }

  bool process_and_close_socket(socket_t socket) override {
    SSL* tls = nullptr;
    if constexpr (Secure) {
      tls = OpenTls(socket);
      if (tls == nullptr) {
        ::close(socket);
        return false;
      }
    }
    // Called from the accept loop's one thread only.
    loops[nextLoop++ % loops.size()]->Add(socket, tls);
    return true;
  }

  void Arrived(std::shared_ptr<ClientConnection> connection) {
    const std::chrono::milliseconds hold =
        holding ? holding(RequestPath(connection->Received())) : std::chrono::milliseconds(0);
    if (hold > std::chrono::milliseconds(0)) {
      held.Hold(std::move(connection), ClientConnection::Clock::now() + hold);
    } else {
      Work(std::move(connection));
    }
  }

  void Work(std::shared_ptr<ClientConnection> connection) {
    pool.enqueue([this, connection] { Serve(*connection); });
  }

  void Serve(ClientConnection& connection) {
    bool closed = false;
    bool answered = this->process_request(connection, true, closed, [&](httplib::Request& request) {
      if constexpr (Secure) request.ssl = connection.TlsSession();
      TakeAcceptEncoding(request);
    });
    if (answered) connection.SetGraceful();
  }

  httplib::ThreadPool pool;
  HoldFor holding;
  HeldRequests held;
  std::vector<std::unique_ptr<ArrivalLoop>> loops;
  std::size_t nextLoop = 0;
};

}  // namespace touchline::server
