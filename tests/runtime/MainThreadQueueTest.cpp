/*
 * Checks the queue that carries closures from other threads to the thread that drains it. Posted
 * work is stored until a drain runs it: the runtime's frames do that in the fixture test, and
 * direct Drain calls do it in the standalone ones. Post reports whether the work was accepted, and
 * Drain returns how many closures it ran.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

class MainThreadQueueTest : public RuntimeFixture {};

TEST_F(MainThreadQueueTest, WorkFromManyThreadsRunsOnTheFrameLoopExactlyOnce) {
  constexpr int Threads = 8, PerThread = 200;
  const auto mainThread = std::this_thread::get_id();
  int ran = 0;  // only touched on the main thread
  std::atomic<int> offMain{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t) {
    workers.emplace_back([queue = runtime.GetMainThread(), &ran, &offMain, mainThread] {
      for (int i = 0; i < PerThread; ++i) {
        queue->Post([&ran, &offMain, mainThread] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          ++ran;
        });
      }
    });
  }
  EXPECT_TRUE(RunUntil([&] { return ran == Threads * PerThread; }));
  for (auto& worker : workers) worker.join();
  // One more frame lets a closure queued twice show itself by pushing ran past 8 * 200 = 1600.
  Tick();
  EXPECT_EQ(ran, Threads * PerThread);
  EXPECT_EQ(offMain.load(), 0);
}

TEST(MainThreadQueueStandalone, WorkPostedAfterCloseIsDropped) {
  auto queue = std::make_shared<platform::MainThreadQueue>();
  queue->Close();
  EXPECT_FALSE(queue->Post([] {}));
  EXPECT_EQ(queue->Drain(), 0u);
}

TEST(MainThreadQueueStandalone, WorkPostedDuringDrainWaitsForTheNextDrain) {
  platform::MainThreadQueue queue;
  int second = 0;
  queue.Post([&] { queue.Post([&] { ++second; }); });
  // The count of 1 is the outer closure alone, so a closure that keeps reposting itself cannot
  // hold up a drain.
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace touchline::testing
