#pragma once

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
// deadline (counted from the accept) has its connection closed; a whole one goes to `ready`.
// The loop may also accept connections itself, from a listening socket of its own.
class ArrivalLoop {
 public:
  struct Limits {
    std::chrono::milliseconds deadline{10'000};
    std::chrono::milliseconds writeTimeout{5'000};
    std::size_t maxHeadBytes = 64 * 1024;
    std::size_t maxBodyBytes = 64 * 1024;
  };
  using Ready = std::function<void(std::shared_ptr<ClientConnection>)>;
  // Starts TLS on an accepted socket: its server session, or nullptr to refuse the connection.
  using OpenSession = std::function<SSL*(int socket)>;
  // Told how many connections were closed at their deadline, in one call per sweep.
  using Expired = std::function<void(std::size_t)>;

  ArrivalLoop(Limits limits, Ready ready, Expired expired);  // throws when it cannot start
  ~ArrivalLoop();
  ArrivalLoop(const ArrivalLoop&) = delete;
  ArrivalLoop& operator=(const ArrivalLoop&) = delete;

  // Takes an accepted socket and, for TLS, a fresh server session on it. Safe from any thread;
  // after Stop the socket is closed at once.
  void Add(int socket, SSL* tls);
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
  };

  void Run();
  void TakeAdded();
  void Accept();
  // Watches a new connection's socket and reads what has come already.
  void Register(std::shared_ptr<ClientConnection> connection);
  void OnEvent(int socket);
  // Whether the connection's request is still incomplete.
  bool Receive(int socket, Arrival& arrival);
  void Close(int socket);
  void HandOver(int socket, bool readsBeyondReceived);
  void Watch(int socket, bool writes);
  int SweepExpired();  // the wait until the next deadline, in milliseconds (-1: none)

  Limits limits;
  Ready ready;
  Expired expired;
  int poller = -1;
  int wake = -1;

  std::mutex addedMutex;
  std::vector<std::shared_ptr<ClientConnection>> added;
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
