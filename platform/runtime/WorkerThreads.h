#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace touchline::platform {

class Log;

// The short-lived worker threads of a run (fire-and-forget posts), owned by the runtime and
// started from the main loop only. The main loop never waits for them; the end of the run
// does, so that no post is cut off and no worker outlives the log it reports to.
class WorkerThreads {
 public:
  WorkerThreads() = default;
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Runs `work` on a new thread. `bound` is how long the work may take at most (its own
  // timeout), which the end of the run reports while it waits. Ended threads are joined here.
  void Start(std::function<void()> work, std::chrono::milliseconds bound);
  // Waits for every thread; when some are still under way, says once in `log` how many and for
  // how long at most.
  void JoinAll(Log& log);

  // Threads started and not yet joined.
  std::size_t Count() const { return workers.size(); }
  // Threads started over the run.
  std::size_t Started() const { return started; }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
    std::chrono::steady_clock::time_point deadline;
  };
  void JoinFinished();

  std::vector<Worker> workers;
  std::size_t started = 0;
};

}  // namespace touchline::platform
