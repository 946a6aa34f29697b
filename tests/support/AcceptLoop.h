#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace touchline::testing {

// Runs a bound httplib server's accept loop on `thread`, with `workers` threads for its
// handlers, and waits (bounded) until the loop runs: stop() does nothing before that. The
// server makes its task queue as the loop starts, which is the moment this waits for.
inline bool RunAcceptLoop(httplib::Server& server, std::thread& thread, std::size_t workers,
                          std::chrono::milliseconds bound = std::chrono::seconds(5)) {
  struct Started {
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
  };
  auto started = std::make_shared<Started>();
  server.new_task_queue = [started, workers] {
    {
      std::lock_guard lock(started->mutex);
      started->running = true;
    }
    started->changed.notify_all();
    return new httplib::ThreadPool(workers);
  };
  thread = std::thread([&server] { server.listen_after_bind(); });
  std::unique_lock lock(started->mutex);
  return started->changed.wait_for(lock, bound, [&] { return started->running; });
}

}  // namespace touchline::testing
