/*
 * Keeps connections until their time comes, then passes them to the release callback from one
 * thread of its own. Hold and Stop wake that thread, which sleeps until the earliest due time.
 */
#include "server/HeldRequests.h"

#include <utility>
#include <vector>

namespace touchline::server {

HeldRequests::HeldRequests(Release whenDue) : release(std::move(whenDue)) {
  thread = std::thread([this] { Run(); });
}

HeldRequests::~HeldRequests() {
  Stop();
}

void HeldRequests::Hold(std::shared_ptr<ClientConnection> connection,
                        ClientConnection::Clock::time_point until) {
  {
    std::lock_guard lock(mutex);
    if (!stopping) {
      held.emplace(until, std::move(connection));
      changed.notify_one();
      return;
    }
  }
  // After Stop no thread is left to wait, so the connection is released at once, on the caller's
  // thread and outside the lock.
  release(std::move(connection));
}

// Releases what is still held without waiting for its time, then joins. The release callback must
// not call this, as the thread would join itself.
void HeldRequests::Stop() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  changed.notify_one();
  if (thread.joinable()) thread.join();
}

std::size_t HeldRequests::Count() const {
  std::lock_guard lock(mutex);
  return held.size();
}

void HeldRequests::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    if (held.empty()) {
      if (stopping) return;
      changed.wait(lock);
      continue;
    }
    const auto now = ClientConnection::Clock::now();
    if (!stopping && held.begin()->first > now) {
      changed.wait_until(lock, held.begin()->first);
      continue;
    }
    std::vector<std::shared_ptr<ClientConnection>> due;
    while (!held.empty() && (stopping || held.begin()->first <= now)) {
      due.push_back(std::move(held.begin()->second));
      held.erase(held.begin());
    }
    // Unlocked so that the callback can call Hold and others need not wait for it.
    lock.unlock();
    for (std::shared_ptr<ClientConnection>& connection : due) release(std::move(connection));
    lock.lock();
  }
}

}  // namespace touchline::server
