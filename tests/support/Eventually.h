#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace touchline::testing {

// Waits, within a real-time bound, for a state that another thread, process or server brings
// about (a notification from another instance, a database back up); false when it never came.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::seconds bound = std::chrono::seconds(30)) {
  const auto limit = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace touchline::testing
