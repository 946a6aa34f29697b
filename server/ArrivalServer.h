#pragma once

#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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
// held back. The library still listens, parses, routes and answers. An answered connection
// goes back to a loop to rest until its next request, so a connection kept open costs a socket
// and no worker; while more than `keptConnections` are open, answers close theirs instead.
// With AcceptAlongside the arrival loops also accept on listening sockets of their own.
template <typename Base>
class ArrivalServer final : public Base {
 public:
  // How long a whole request for a path is to wait before it takes a worker.
  using HoldFor = std::function<std::chrono::milliseconds(const std::string& path)>;

  template <typename... BaseArguments>
  ArrivalServer(ArrivalLoop::Limits limits, std::size_t workers, std::size_t keptConnections,
                ArrivalLoop::Expired expired, BaseArguments&&... arguments)
      : Base(std::forward<BaseArguments>(arguments)...),
        keptConnections(keptConnections),
        pool(workers),
        writePool(WriteWorkers),
        held(
            [this](std::shared_ptr<ClientConnection> connection) { Work(std::move(connection)); }) {
    // What the answers' Keep-Alive header tells the client.
    this->set_keep_alive_timeout(
        std::max<time_t>(1, std::chrono::ceil<std::chrono::seconds>(limits.idleTimeout).count()));
    this->set_keep_alive_max_count(RequestsPerConnection);
    for (std::size_t i = 0; i < ArrivalThreads; ++i) {
      loops.push_back(std::make_unique<ArrivalLoop>(
          limits,
          [this](std::shared_ptr<ClientConnection> connection) { Arrived(std::move(connection)); },
          expired, openConnections));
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
      ArrivalLoop::OpenSession startTls;
      if constexpr (Secure) startTls = [this](int socket) { return OpenTls(socket); };
      loop->AcceptOn(own, std::move(startTls));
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
    writePool.shutdown();
  }

 private:
  class InlineTaskQueue final : public httplib::TaskQueue {
   public:
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override {}
  };

  static constexpr bool Secure = std::is_base_of_v<httplib::SSLServer, Base>;
  // Then the connection is closed, so that clients spread again over the instances in turn.
  static constexpr std::size_t RequestsPerConnection = 1000;
  // A few: writes are short and the store takes a few at a time.
  static constexpr std::size_t WriteWorkers = 4;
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
    // Reads may all wait for one document to be made again after a write; the writes that
    // follow have workers of their own, so that they never queue behind those reads.
    const std::string_view head = connection->Received();
    httplib::ThreadPool& lane =
        head.starts_with("GET ") || head.starts_with("HEAD ") ? pool : writePool;
    lane.enqueue([this, connection]() mutable { Serve(std::move(connection)); });
  }

  void Serve(std::shared_ptr<ClientConnection> connection) {
    const bool mayKeep = connection->RequestEnd() > 0 &&
                         connection->Answered() + 1 < RequestsPerConnection &&
                         openConnections.load() <= keptConnections;
    bool closed = false;
    const bool answered =
        this->process_request(*connection, !mayKeep, closed, [&](httplib::Request& request) {
          if constexpr (Secure) request.ssl = connection->TlsSession();
          TakeAcceptEncoding(request);
        });
    // Even a failed answer sends what it wrote, as a dropped or cut-short one should.
    if (!connection->Flush() || !answered) return;
    connection->SetGraceful();
    // The library read exactly the request, so the next one starts where it stopped; anything
    // else (a body it refused half read, a client that asked to close) ends the connection.
    if (!mayKeep || closed || !connection->ReadExactlyTheRequest()) return;
    ArrivalLoop& loop = *loops[static_cast<std::size_t>(connection->Socket()) % loops.size()];
    loop.Resume(std::move(connection));
  }

  const std::size_t keptConnections;
  // Declared before whatever holds connections, so that it outlives every one counted here.
  std::atomic<std::size_t> openConnections{0};
  httplib::ThreadPool pool;
  httplib::ThreadPool writePool;
  HoldFor holding;
  HeldRequests held;
  std::vector<std::unique_ptr<ArrivalLoop>> loops;
  std::size_t nextLoop = 0;
};

}  // namespace touchline::server
