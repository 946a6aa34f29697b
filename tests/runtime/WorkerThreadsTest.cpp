#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

namespace touchline::testing {
namespace {

using namespace std::chrono_literals;

// A log that keeps its lines and wakes whoever waits for one.
class WatchedLog {
 public:
  WatchedLog() {
    log.AddSink([this](platform::Log::Level, std::string_view message) {
      std::lock_guard lock(mutex);
      lines.emplace_back(message);
      changed.notify_all();
    });
  }
  // Waits, with a real-time bound, for a line holding `fragment`.
  bool WaitFor(std::string_view fragment) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return Holds(fragment); });
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex);
    return lines;
  }

  platform::Log log;

 private:
  bool Holds(std::string_view fragment) const {
    for (const std::string& line : lines) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> lines;
};

// A post under way at the end of the run is waited for, not dropped, and the wait is said once.
TEST(WorkerThreads, EndOfRunWaitsForPostsUnderWayAndSaysSoOnce) {
  WatchedLog watched;
  platform::WorkerThreads workers;
  std::atomic<int> finished{0};
  for (int i = 0; i < 2; ++i) {
    // Each post goes on until the end of the run has announced its wait.
    workers.Start(
        [&] {
          if (watched.WaitFor("still under way")) ++finished;
        },
        i == 0 ? 5000ms : 12000ms);
  }
  workers.JoinAll(watched.log);
  EXPECT_EQ(finished.load(), 2);
  EXPECT_EQ(workers.Count(), 0u);
  EXPECT_EQ(workers.Started(), 2u);
  workers.JoinAll(watched.log);  // nothing left: nothing more to say

  const auto lines = watched.Lines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string prefix = "2 posts are still under way; waiting up to ";
  ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
  const double seconds = std::stod(lines[0].substr(prefix.size()));
  EXPECT_GT(seconds, 10.0) << "the longest bound counts";
  EXPECT_LE(seconds, 12.0);
}

TEST(WorkerThreads, TheRuntimeWaitsForItsWorkersWhenItEnds) {
  WatchedLog watched;
  std::atomic<bool> finished{false};
  {
    platform::VirtualClock clock;
    platform::Runtime runtime(clock);
    runtime.GetLog().AddSink([&](platform::Log::Level level, std::string_view message) {
      watched.log.Write(level, message);
    });
    runtime.GetWorkerThreads().Start(
        [&] {
          if (watched.WaitFor("1 post is still under way")) finished = true;
        },
        3000ms);
  }
  EXPECT_TRUE(finished.load());
}

}  // namespace
}  // namespace touchline::testing
