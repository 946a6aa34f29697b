/*
 * Runs each piece of work on its own thread and joins the ended ones at the next start, the rest
 * at destruction.
 */
#include "module/match/data/WorkerThreads.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace touchline {

WorkerThreads::~WorkerThreads() {
  // Waits for running work; destroying a joinable std::thread would end the program.
  for (Worker& worker : workers) worker.thread.join();
}

void WorkerThreads::Start(std::function<void()> work) {
  JoinFinished();
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([work = std::move(work), done] {
    work();
    // Set last, so a join that follows it waits only for the thread to wind up.
    done->store(true);
  });
  workers.push_back(Worker{std::move(thread), std::move(done)});
  ++started;
}

void WorkerThreads::JoinFinished() {
  auto ended = std::stable_partition(workers.begin(), workers.end(),
                                     [](const Worker& worker) { return !worker.done->load(); });
  for (auto it = ended; it != workers.end(); ++it) it->thread.join();
  workers.erase(ended, workers.end());
}

}  // namespace touchline
