#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace touchline::testing {

// Holds server handlers until the test opens it, and counts the requests that reached it.
// Every wait is bounded so that a broken client cannot hang the suite.
class Gate {
 public:
  void Arrive() {
    std::lock_guard lock(mutex);
    ++arrived;
    changed.notify_all();
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  bool WaitOpen(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, bound, [this] { return open; });
  }
  bool WaitArrivals(int count, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, bound, [this, count] { return arrived >= count; });
  }
  int Arrived() const {
    std::lock_guard lock(mutex);
    return arrived;
  }

 private:
  mutable std::mutex mutex;
  std::condition_variable changed;
  int arrived = 0;
  bool open = false;
};

}  // namespace touchline::testing
