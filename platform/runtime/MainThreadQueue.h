#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace touchline::platform {

// Work handed to the main loop from other threads. Post() is safe from any thread; the runtime
// drains the queue once per frame in the update phase. Workers hold it by shared_ptr, so a
// result that arrives after the run ended is dropped, not run on a dead runtime.
class MainThreadQueue {
 public:
  // Returns false when the queue is closed and the work was dropped.
  bool Post(std::function<void()> work);
  // Runs what was posted before the call; work posted meanwhile waits for the next drain.
  std::size_t Drain();
  void Close();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex;
  std::vector<std::function<void()>> queued;
  std::vector<std::function<void()>> running;
  bool closed = false;
};

}  // namespace touchline::platform
