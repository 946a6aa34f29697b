/*
 * Checks coroutine tasks that a component starts and the runtime resumes frame by frame. StartTask
 * runs the body at once up to its first wait; after that, the awaited object decides the frame and
 * phase in which it goes on. Runner stamps steps with both, so tests compare whole traces. The
 * rest covers how tasks end: by their owner's state, by a stop request, by an exception or by
 * returning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Task.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Component;
using platform::EndOfFrame;
using platform::NextFrame;
using platform::Task;
using platform::WaitSeconds;
using platform::WaitUntil;

// Notes the frame and the phase (update or late, from its own LateUpdate) of each task step.
class Runner : public Component {
 public:
  std::vector<std::string> steps;
  // Stays true from LateUpdate until the next Update, so a step noted between two ticks reads
  // "afterLate" with the number of the frame just finished.
  bool inLate = false;

  void Note(const std::string& what) {
    steps.push_back(what + "@" + std::to_string(GetRuntime().FrameCount()) +
                    (inLate ? "/afterLate" : "/update"));
  }

 protected:
  void Update() override { inLate = false; }
  void LateUpdate() override { inLate = true; }
};

class TaskTest : public RuntimeFixture {
 protected:
  Runner& runner = Make("runner").AddComponent<Runner>();
};

// The runner is taken by reference and used after each wait, so it must outlive the task.
Task Steps(Runner& r) {
  r.Note("begin");
  co_await NextFrame();
  r.Note("next");
  co_await WaitSeconds(0.05);
  r.Note("seconds");
  co_await EndOfFrame();
  r.Note("endOfFrame");
}

TEST_F(TaskTest, EachAwaitableResumesInItsPhaseAndFrame) {
  Tick();  // frame 1: the runner starts
  runner.StartTask(Steps(runner));
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"begin@1/afterLate"}));
  // With steps of 0.02 the wait of 0.05 begins in frame 2; frames 3 and 4 reach 0.02 and 0.04, and
  // frame 5 reaches 0.06 and resumes it. EndOfFrame then finishes within that same frame.
  RunFor(0.2, 0.02);
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"begin@1/afterLate", "next@2/update",
                                                    "seconds@5/update", "endOfFrame@5/afterLate"}));
}

Task WaitFor(Runner& r, const bool& flag) {
  co_await WaitUntil([&flag] { return flag; });
  r.Note("condition");
}

TEST_F(TaskTest, ConditionIsCheckedOncePerFrameFromTheNextFrame) {
  bool flag = true;
  Tick();
  runner.StartTask(WaitFor(runner, flag));
  EXPECT_TRUE(runner.steps.empty()) << "a true condition still waits for the next frame";
  Tick();
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"condition@2/update"}));
}

Task Child(Runner& r) {
  r.Note("child-begin");
  co_await NextFrame();
  r.Note("child-end");
}

Task Parent(Runner& r) {
  // The child's steps run inside the parent's, so the parent goes on in the frame where the child
  // ends, with no extra frame between them.
  co_await Child(r);
  r.Note("parent-after-child");
}

TEST_F(TaskTest, AwaitedTaskRunsAsPartOfTheParent) {
  Tick();
  runner.StartTask(Parent(runner));
  Tick();
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"child-begin@1/afterLate", "child-end@2/update",
                                                    "parent-after-child@2/update"}));
}

// Has no end of its own, so a counter that stops moving shows that the task was ended from
// outside.
Task Forever(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame();
  }
}

struct Ending {
  const char* name;
  void (*end)(platform::Runtime&, Runner&);
  int resumesLeft;  // a destroy waits for the end of the frame, so one more resume happens
};

class TaskEnding : public TaskTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(TaskEnding, PendingTaskNeverResumesAgain) {
  int counter = 0;
  Tick();
  runner.StartTask(Forever(counter));
  Tick();
  // One count comes from StartTask itself and one from the tick after it.
  ASSERT_EQ(counter, 2);
  GetParam().end(runtime, runner);
  RunFor(0.2);
  EXPECT_EQ(counter, 2 + GetParam().resumesLeft);
  EXPECT_EQ(runtime.GetTasks().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TaskEnding,
    ::testing::Values(
        Ending{"destroyed", [](platform::Runtime& rt, Runner& r) { rt.Destroy(r.GetObject()); }, 1},
        Ending{"deactivated", [](platform::Runtime&, Runner& r) { r.GetObject().SetActive(false); },
               0},
        Ending{"parentDeactivated",
               [](platform::Runtime& rt, Runner& r) {
                 auto& parent = rt.CreateObject("parent");
                 // The runner's own active flag is left alone here; the task must end because an
                 // ancestor became inactive.
                 r.GetObject().SetParent(&parent);
                 parent.SetActive(false);
               },
               0},
        Ending{"stopAll", [](platform::Runtime&, Runner& r) { r.StopAllTasks(); }, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// A local whose destructor tells that the task's frame was destroyed.
struct Sentinel {
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

Task StopsItself(Runner& r, bool& destroyed, bool& ranPastStop) {
  // Lives in the coroutine's frame. The body never reaches its end, so the destructor can run only
  // when the suspended frame is destroyed.
  Sentinel sentinel{&destroyed};
  co_await NextFrame();
  r.StopAllTasks();  // asked from inside: ends at the next wait
  ranPastStop = true;
  co_await NextFrame();
  r.Note("never");
}

TEST_F(TaskTest, TaskStoppingItselfEndsAtItsNextWaitAndFreesItsFrame) {
  bool destroyed = false, ranPastStop = false;
  Tick();
  runner.StartTask(StopsItself(runner, destroyed, ranPastStop));
  RunFor(0.1);
  EXPECT_TRUE(ranPastStop);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(runner.steps.empty());
}

Task Throws() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(TaskTest, ExceptionIsLoggedAndEndsOnlyThatTask) {
  int counter = 0;
  Tick();
  runner.StartTask(Throws());
  // Started beside the throwing task, so its rising counter shows that the exception did not reach
  // the other tasks or the frame loop.
  runner.StartTask(Forever(counter));
  RunFor(0.1);
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "boom"));
  EXPECT_EQ(runtime.GetTasks().RunningCount(), 1u);
  EXPECT_GT(counter, 3);
}

TEST_F(TaskTest, TaskStartedOnInactiveObjectIsRefused) {
  int counter = 0;
  runner.GetObject().SetActive(false);
  // An id of 0 means refused. The coroutine object already exists when StartTask is called, so a
  // counter of 0 also shows that its body does not run until it is started.
  EXPECT_EQ(runner.StartTask(Forever(counter)), 0u);
  EXPECT_EQ(counter, 0);
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Warning, "inactive"));
}

TEST_F(TaskTest, TwoTasksStartedInOneFrameSeeEachOthersWork) {
  std::vector<int> list;
  // Takes what it needs as parameters, which are kept in the coroutine's frame; captures would
  // stay in the lambda object and depend on its lifetime.
  auto adder = [](std::vector<int>& l, int v) -> Task {
    l.push_back(v);
    co_return;
  };
  // With no wait in the body, the task finishes inside StartTask, so the list is complete without
  // a tick.
  runner.StartTask(adder(list, 1));
  runner.StartTask(adder(list, 2));
  EXPECT_EQ(list, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace touchline::testing
