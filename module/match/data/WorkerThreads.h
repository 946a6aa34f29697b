#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace touchline {

// The short-lived worker threads of a run (fire-and-forget posts), kept in the runtime's
// process context and used from the main loop only. The main loop never waits for them; the
// end of the run joins them, so a worker never outlives the log it reports to.
class WorkerThreads {
 public:
  WorkerThreads() = default;
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Runs `work` on a new thread; threads that have ended are joined here first.
  void Start(std::function<void()> work);
  // Threads started and not yet joined.
  std::size_t Count() const { return workers.size(); }
  // Threads started over the run.
  std::size_t Started() const { return started; }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void JoinFinished();

  std::vector<Worker> workers;
  std::size_t started = 0;
};

}  // namespace touchline
