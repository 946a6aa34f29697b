/*
 * Connects coroutine tasks to the scheduler. The awaiters go through StateOf, which records the
 * suspended coroutine as the resume point and registers the kind of wait; the caller then fills in
 * a deadline, condition or external wait where one is needed. Nested tasks share the state of the
 * whole task, so one status covers the chain.
 */
#include "platform/runtime/Task.h"

#include <exception>
#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/TaskScheduler.h"

namespace touchline::platform {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  TaskState* root = promise.state;
  if (root == nullptr) return std::noop_coroutine();
  if (promise.continuation) {
    // A nested task hands control back to its parent, unless the task as a whole failed.
    if (root->status != TaskState::Status::Running) return std::noop_coroutine();
    root->resumePoint = promise.continuation;
    // Returning the handle makes the parent run at once, without waiting for a frame.
    return promise.continuation;
  }
  if (root->status == TaskState::Status::Running) root->status = TaskState::Status::Finished;
  return std::noop_coroutine();
}

// An exception that leaves a nested task is logged and stops the whole chain; the parent is not
// resumed and cannot catch it.
void Task::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (state == nullptr) return;
  state->scheduler->GetLog().Error("frame task ended by an exception: " + what);
  state->status = TaskState::Status::Stopped;
}

namespace {
TaskState& StateOf(Task::Handle awaiting, TaskState::Wait wait) {
  // The promise must already have its state, so a task cannot await before it has been given one.
  TaskState& state = *awaiting.promise().state;
  state.resumePoint = awaiting;
  state.scheduler->Suspend(state, wait);
  return state;
}
}  // namespace

void SuspendOnExternal(Task::Handle awaiting, const ExternalWait& wait) {
  // Keeps the address, so the wait object has to outlive the suspension.
  StateOf(awaiting, TaskState::Wait::External).external = &wait;
}

TaskScheduler& SchedulerOf(Task::Handle awaiting) {
  return *awaiting.promise().state->scheduler;
}

void NextFrameAwaiter::await_suspend(Task::Handle awaiting) const {
  StateOf(awaiting, TaskState::Wait::NextFrame);
}

void SecondsAwaiter::await_suspend(Task::Handle awaiting) const {
  TaskState& state = StateOf(awaiting, TaskState::Wait::Seconds);
  // Uses scheduler time: 1.5 seconds awaited at 10.0 gives a deadline of 11.5.
  state.deadline = state.scheduler->Time() + seconds;
}

void EndOfFrameAwaiter::await_suspend(Task::Handle awaiting) const {
  StateOf(awaiting, TaskState::Wait::EndOfFrame);
}

void ConditionAwaiter::await_suspend(Task::Handle awaiting) {
  StateOf(awaiting, TaskState::Wait::Condition).condition = std::move(condition);
}

}  // namespace touchline::platform
