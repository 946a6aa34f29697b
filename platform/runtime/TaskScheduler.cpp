/*
 * Keeps the started coroutines in a list and resumes each one in the phase its wait belongs to.
 * Start runs a task up to its first wait, which Suspend records; a later pass finds that wait over
 * and calls Resume. Task code may start or stop tasks from inside a pass, so passDepth counts the
 * nesting and Compact drops ended entries at depth zero only. BeginFrame has to set frame and time
 * before the passes, which compare them with the recorded waits.
 */
#include "platform/runtime/TaskScheduler.h"

#include <algorithm>

#include "platform/runtime/Log.h"

namespace touchline::platform {

namespace {
// Frame times are sums of float steps; a deadline a hair away counts as reached.
constexpr double TimeEpsilon = 1e-9;
}  // namespace

// passDepth is raised for good, so that a Stop called by a destructor inside a task's frame cannot
// compact the list under this loop.
TaskScheduler::~TaskScheduler() {
  ++passDepth;
  for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i]->root.Reset();
}

TaskId TaskScheduler::Start(Component& runner, Task task) {
  if (!task.Valid()) return 0;
  auto owned = std::make_unique<TaskState>();
  TaskState& state = *owned;
  state.scheduler = this;
  state.runner = &runner;
  state.id = ++lastId;
  state.resumePoint = task.handle;
  task.handle.promise().state = &state;
  state.root = std::move(task);
  tasks.push_back(std::move(owned));
  ++passDepth;
  Resume(state);
  --passDepth;
  const bool running = state.status == TaskState::Status::Running;
  // Read before Compact, which frees the state of a task that has already ended.
  const TaskId id = state.id;
  Compact();
  return running ? id : 0;
}

void TaskScheduler::Stop(TaskId id) {
  ++passDepth;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    TaskState& state = *tasks[i];
    if (state.id != id || state.status != TaskState::Status::Running) continue;
    state.stopRequested = true;
    // Ends a suspended task at once; a task that is running keeps the flag until Resume reaches
    // EndIfOver.
    EndIfOver(state);
  }
  --passDepth;
  Compact();
}

void TaskScheduler::StopAllOf(const Component& runner) {
  ++passDepth;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    TaskState& state = *tasks[i];
    if (state.runner != &runner || state.status != TaskState::Status::Running) continue;
    state.stopRequested = true;
    EndIfOver(state);
  }
  --passDepth;
  Compact();
}

bool TaskScheduler::IsRunning(TaskId id) const {
  return std::any_of(tasks.begin(), tasks.end(), [id](const auto& state) {
    return state->id == id && state->status == TaskState::Status::Running && !state->stopRequested;
  });
}

std::size_t TaskScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(tasks.begin(), tasks.end(), [](const auto& state) {
    return state->status == TaskState::Status::Running && !state->stopRequested;
  }));
}

void TaskScheduler::Suspend(TaskState& state, TaskState::Wait wait) {
  state.wait = wait;
  state.waitFrame = frame;
  state.waitSerial = ++serial;
}

void TaskScheduler::ResumeUpdateWaits() {
  ++passDepth;
  const std::size_t count = tasks.size();
  for (std::size_t i = 0; i < count; ++i) {
    TaskState& state = *tasks[i];
    // A wait begun in frame 7 is passed over while the frame is 7 and first tested in frame 8.
    if (state.status != TaskState::Status::Running || state.resuming || state.stopRequested ||
        state.waitFrame >= frame) {
      continue;
    }
    bool ready = false;
    switch (state.wait) {
      case TaskState::Wait::NextFrame:
        ready = true;
        break;
      case TaskState::Wait::Seconds:
        ready = time + TimeEpsilon >= state.deadline;
        break;
      case TaskState::Wait::Condition:
        ready = !state.condition || state.condition();
        break;
      case TaskState::Wait::External:
        ready = state.external == nullptr || state.external->IsComplete();
        break;
      case TaskState::Wait::None:
      case TaskState::Wait::EndOfFrame:
        break;
    }
    if (ready) Resume(state);
  }
  --passDepth;
  Compact();
}

void TaskScheduler::ResumeEndOfFrameWaits() {
  ++passDepth;
  // Waits begun during this pass get a higher serial and stay for the next one: with passStart 12,
  // a wait numbered 11 resumes and one numbered 13 does not.
  const std::uint64_t passStart = ++serial;
  const std::size_t count = tasks.size();
  for (std::size_t i = 0; i < count; ++i) {
    TaskState& state = *tasks[i];
    if (state.status == TaskState::Status::Running && !state.resuming && !state.stopRequested &&
        state.wait == TaskState::Wait::EndOfFrame && state.waitSerial < passStart) {
      Resume(state);
    }
  }
  --passDepth;
  Compact();
}

void TaskScheduler::Resume(TaskState& state) {
  // Cleared before resuming, because the coroutine records its next wait inside resume() and
  // clearing afterwards would erase it.
  state.wait = TaskState::Wait::None;
  state.condition = nullptr;
  state.external = nullptr;
  state.resuming = true;
  state.resumePoint.resume();
  state.resuming = false;
  EndIfOver(state);
}

void TaskScheduler::EndIfOver(TaskState& state) {
  // A task asked to stop while it runs ends at its next wait, never under its own feet.
  if (state.resuming) return;
  if (state.stopRequested && state.status == TaskState::Status::Running) {
    // Set before the frame is destroyed, so that a Stop called from a destructor in it passes over
    // this task.
    state.status = TaskState::Status::Stopped;
  }
  if (state.status == TaskState::Status::Running) return;
  state.root.Reset();
  state.condition = nullptr;
}

void TaskScheduler::Compact() {
  if (passDepth != 0) return;
  std::erase_if(tasks, [](const auto& state) {
    return state->status != TaskState::Status::Running && !state->resuming;
  });
}

}  // namespace touchline::platform
