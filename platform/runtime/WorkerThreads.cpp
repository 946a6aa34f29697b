/*
 * Runs each piece of work on a thread of its own and keeps the thread in a list until it is
 * joined. Start first joins the threads whose done flag is set, so ended ones do not pile up.
 * JoinAll and the destructor block until the rest have ended.
 */
#include "platform/runtime/WorkerThreads.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "platform/runtime/Log.h"

namespace touchline::platform {

WorkerThreads::~WorkerThreads() {
  for (Worker& worker : workers) worker.thread.join();
}

void WorkerThreads::Start(std::function<void()> work, std::chrono::milliseconds bound) {
  JoinFinished();
  // Shared by the thread and its Worker, because Worker entries move when the vector grows or is
  // partitioned.
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([work = std::move(work), done] {
    work();
    done->store(true);
  });
  workers.push_back(
      Worker{std::move(thread), std::move(done), std::chrono::steady_clock::now() + bound});
  ++started;
}

void WorkerThreads::JoinFinished() {
  auto ended = std::stable_partition(workers.begin(), workers.end(),
                                     [](const Worker& worker) { return !worker.done->load(); });
  // The thread sets its flag as its last step, so these joins hardly block.
  for (auto it = ended; it != workers.end(); ++it) it->thread.join();
  workers.erase(ended, workers.end());
}

void WorkerThreads::JoinAll(Log& log) {
  JoinFinished();
  if (!workers.empty()) {
    auto last = std::max_element(workers.begin(), workers.end(), [](const auto& a, const auto& b) {
                  return a.deadline < b.deadline;
                })->deadline;
    // A deadline already passed counts as 0.0; with 2.5 s and 4.0 s left on two workers, the
    // message says 4.0.
    const double seconds = std::max(
        0.0, std::chrono::duration<double>(last - std::chrono::steady_clock::now()).count());
    char wait[32];
    std::snprintf(wait, sizeof wait, "%.1f", seconds);
    log.Info(std::to_string(workers.size()) + (workers.size() == 1 ? " post is" : " posts are") +
             " still under way; waiting up to " + wait + " s for " +
             (workers.size() == 1 ? "it" : "them"));
  }
  for (Worker& worker : workers) worker.thread.join();
  workers.clear();
}

}  // namespace touchline::platform
