#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/Task.h"

namespace touchline::platform {

class Component;
class Log;

// What a root task waits for, and the coroutine to resume when it is over.
struct TaskState {
  enum class Wait { None, NextFrame, Seconds, EndOfFrame, Condition, External };
  enum class Status { Running, Finished, Stopped };

  TaskScheduler* scheduler = nullptr;
  Component* runner = nullptr;
  TaskId id = 0;
  Task root;
  std::coroutine_handle<> resumePoint;
  Wait wait = Wait::None;
  std::uint64_t waitFrame = 0;   // the frame in which the wait began
  std::uint64_t waitSerial = 0;  // orders end-of-frame waits against the end-of-frame pass
  double deadline = 0;
  std::function<bool()> condition;
  const ExternalWait* external = nullptr;
  Status status = Status::Running;
  bool resuming = false;
  bool stopRequested = false;
};

// Runs every frame task of one runtime: starts them, resumes them in their phase, and ends
// them when their runner goes.
class TaskScheduler {
 public:
  explicit TaskScheduler(Log& log) : log(log) {}
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs `task` at once up to its first wait. Returns 0 when it already ended.
  TaskId Start(Component& runner, Task task);
  void Stop(TaskId id);
  void StopAllOf(const Component& runner);
  bool IsRunning(TaskId id) const;
  std::size_t RunningCount() const;

  // Called by the runtime at the start of each frame, before anything can wait.
  void BeginFrame(std::uint64_t frameNumber, double frameTime) {
    frame = frameNumber;
    time = frameTime;
  }
  // Update phase: next-frame, seconds, condition and external waits.
  void ResumeUpdateWaits();
  // After rendering: end-of-frame waits.
  void ResumeEndOfFrameWaits();

  // Used by the awaiters.
  void Suspend(TaskState& state, TaskState::Wait wait);
  double Time() const { return time; }
  Log& GetLog() const { return log; }

 private:
  void Resume(TaskState& state);
  void EndIfOver(TaskState& state);
  void Compact();

  Log& log;
  std::vector<std::unique_ptr<TaskState>> tasks;
  TaskId lastId = 0;
  std::uint64_t frame = 0;
  double time = 0;
  std::uint64_t serial = 0;
  int passDepth = 0;
};

}  // namespace touchline::platform
