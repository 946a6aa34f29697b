/*
 * Collects callbacks under a mutex and runs them in posting order on the thread that calls Drain.
 */
#include "platform/runtime/MainThreadQueue.h"

namespace touchline::platform {

bool MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex);
  if (closed) return false;
  queued.push_back(std::move(work));
  return true;
}

std::size_t MainThreadQueue::Drain() {
  {
    std::lock_guard lock(mutex);
    if (queued.empty()) return 0;
    // Taking the batch out under the lock lets the callbacks run unlocked, so they can call Post
    // themselves without deadlock.
    running.swap(queued);
  }
  for (auto& work : running) work();
  const std::size_t ran = running.size();
  running.clear();
  return ran;
}

void MainThreadQueue::Close() {
  std::lock_guard lock(mutex);
  closed = true;
  queued.clear();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex);
  return queued.size();
}

}  // namespace touchline::platform
