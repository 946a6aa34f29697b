#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "server/ClientConnection.h"

namespace touchline::server {

// Whole requests held back before they take a worker (an injected delay), each until its time,
// so that a held request costs a socket and not a thread. A thread of its own releases them in
// time order; stopping releases the rest at once.
class HeldRequests {
 public:
  using Release = std::function<void(std::shared_ptr<ClientConnection>)>;

  explicit HeldRequests(Release release);
  ~HeldRequests();
  HeldRequests(const HeldRequests&) = delete;
  HeldRequests& operator=(const HeldRequests&) = delete;

  // After Stop the request is released at once.
  void Hold(std::shared_ptr<ClientConnection> connection,
            ClientConnection::Clock::time_point until);
  // Releases what is held and ends the thread. Idempotent.
  void Stop();
  std::size_t Count() const;

 private:
  void Run();

  Release release;
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;
  std::multimap<ClientConnection::Clock::time_point, std::shared_ptr<ClientConnection>> held;
  std::thread thread;
};

}  // namespace touchline::server
