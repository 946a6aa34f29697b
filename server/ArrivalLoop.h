#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "server/ClientConnection.h"
#include "server/RequestFraming.h"

namespace touchline::server {

// Gathers requests on one thread until each has fully arrived, so that a client sending its
// request slowly holds a buffer and a socket, not a worker. A request still incomplete at its
// deadline (counted from the accept, or on a kept connection from its first byte) has its
// connection closed; a whole one goes to `ready`. Connections kept open between requests rest
// here too, without a worker, until their next request comes or their idle time is up.
// The loop may also accept connections itself, from a listening socket of its own.
class ArrivalLoop {
 public:
  struct Limits {
    std::chrono::milliseconds deadline{10'000};
    std::chrono::milliseconds writeTimeout{5'000};
    // How long a kept connection may rest between requests before it is closed.
    std::chrono::milliseconds idleTimeout{5'000};
    std::size_t maxHeadBytes = 64 * 1024;
    std::size_t maxBodyBytes = 64 * 1024;
  };
  using Ready = std::function<void(std::shared_ptr<ClientConnection>)>;
  // Starts TLS on an accepted socket: its server session, or nullptr to refuse the connection.
  using OpenSession = std::function<SSL*(int socket)>;
  // Told how many connections were closed at their deadline, in one call per sweep.
  using Expired = std::function<void(std::size_t)>;

  // `openCount` counts the connections this loop accepts or is given for as long as each lives.
  // Throws when it cannot start.
  ArrivalLoop(Limits limits, Ready ready, Expired expired, std::atomic<std::size_t>& openCount);
  ~ArrivalLoop();
  ArrivalLoop(const ArrivalLoop&) = delete;
  ArrivalLoop& operator=(const ArrivalLoop&) = delete;

  // Takes an accepted socket and, for TLS, a fresh server session on it. Safe from any thread;
  // after Stop the socket is closed at once.
  void Add(int socket, SSL* tls);
  // Takes back a connection whose request was answered, to wait for its next one (which may
  // have come along already). Safe from any thread; after Stop it is closed at once.
  void Resume(std::shared_ptr<ClientConnection> connection);

  // From now on also accepts connections on `listener`, a non-blocking listening socket that
  // the loop owns from then on; `open` (empty for plain HTTP) starts TLS on each.
  void AcceptOn(int listener, OpenSession open);
  // Closes every connection still arriving, and the listener, and ends the thread. Idempotent.
  void Stop();

 private:
  struct Arrival {
    std::shared_ptr<ClientConnection> connection;
    RequestFraming framing;
    bool watchingWrites = false;
    // Kept open after an answer, and nothing of the next request has come yet.
    bool resting = false;
  };
  struct Added {
    std::shared_ptr<ClientConnection> connection;
    bool resting = false;
  };

  void Run();
  void TakeAdded();
  void Accept();
  // Watches a connection's socket and reads what has come already.
  void Register(std::shared_ptr<ClientConnection> connection, bool resting);
  void OnEvent(int socket);
  // Whether the connection's request is still incomplete.
  bool Receive(int socket, Arrival& arrival);
  // The same for the bytes gathered so far; a whole request is handed over.
  bool Frame(int socket, Arrival& arrival);
  void Close(int socket);
  // Gives an arrival a new deadline.
  void Rearm(int socket, Arrival& arrival, ClientConnection::Clock::time_point deadline);
  void HandOver(int socket, RequestFraming::State state);
  void Watch(int socket, bool writes);
  int SweepExpired();  // the wait until the next deadline, in milliseconds (-1: none)

  Limits limits;
  Ready ready;
  Expired expired;
  std::atomic<std::size_t>& openConnections;
  int poller = -1;
  int wake = -1;

  std::mutex addedMutex;
  std::vector<Added> added;
  int addedListener = -1;
  OpenSession addedOpen;
  bool stopping = false;

  // Touched by the loop thread only.
  int listener = -1;
  OpenSession openSession;
  // While the process is out of descriptors the listener rests, instead of waking the loop at
  // once again.
  ClientConnection::Clock::time_point listenerRestsUntil{};
  bool listenerResting = false;
  std::map<int, Arrival> arrivals;
  std::set<std::pair<ClientConnection::Clock::time_point, int>> deadlines;
  std::thread thread;
};

}  // namespace touchline::server
