#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace touchline::server {

// A value derived from the store that is worth keeping between writes: it is made again only
// when a write was committed before the caller arrived or when the caller finds it no longer
// current (the clock has passed a target's end). One caller makes it while the others wait for
// that result instead of making it too.
template <typename T>
class KeptValue {
 public:
  // `writes` counts the committed writes; `isCurrent(const T&)` says whether a kept value still
  // holds apart from writes; `make()` gives a fresh T.
  template <typename IsCurrent, typename Make>
  std::shared_ptr<const T> Get(const std::atomic<std::uint64_t>& writes, IsCurrent isCurrent,
                               Make make) {
    const std::uint64_t arrival = writes.load();
    std::unique_lock lock(mutex);
    for (;;) {
      if (kept && keptAt >= arrival && isCurrent(*kept)) return kept;
      if (!making) break;
      made.wait(lock);
    }
    making = true;
    lock.unlock();
    // Read before the value is made, so that it holds at least these writes.
    const std::uint64_t version = writes.load();
    std::shared_ptr<const T> fresh;
    try {
      fresh = std::make_shared<const T>(make());
    } catch (...) {
      lock.lock();
      making = false;
      made.notify_all();
      throw;
    }
    lock.lock();
    kept = fresh;
    keptAt = version;
    making = false;
    made.notify_all();
    return fresh;
  }

 private:
  std::mutex mutex;
  std::condition_variable made;
  bool making = false;
  std::shared_ptr<const T> kept;
  std::uint64_t keptAt = 0;
};

}  // namespace touchline::server
