#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace touchline::platform {

class TaskScheduler;
struct TaskState;

// A frame task: a coroutine that a component runs and the frame loop resumes. It starts
// suspended; Component::StartTask runs it at once up to its first wait. Inside, it can
// `co_await` NextFrame(), WaitSeconds(s), EndOfFrame(), WaitUntil(condition), another Task
// (which then runs as part of this one) and platform waits such as HTTP requests.
class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    TaskState* state = nullptr;            // the root task this coroutine runs in
    std::coroutine_handle<> continuation;  // the awaiting parent, for a nested task

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle finished) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }

  // Awaiting a task runs it inside the awaiting one and resumes the parent when it ends.
  auto operator co_await() && noexcept {
    struct ChildAwaiter {
      Handle child;
      bool await_ready() const noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        child.promise().state = parent.promise().state;
        child.promise().continuation = parent;
        return child;
      }
      void await_resume() const noexcept {}
    };
    return ChildAwaiter{handle};
  }

 private:
  friend class TaskScheduler;
  explicit Task(Handle h) : handle(h) {}
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }

  Handle handle;
};

// Identifies a started task for StopTask; 0 is "no task".
using TaskId = std::uint64_t;

// Implemented by platform services whose completion a task awaits (an HTTP transfer, say).
// The waiting task resumes in the update phase of the first frame, after the one in which
// it began to wait, where IsComplete() holds. An abandoned wait is simply destroyed with the
// task's frame, so a wait object cancels its work in its destructor.
class ExternalWait {
 public:
  virtual ~ExternalWait() = default;
  virtual bool IsComplete() const = 0;
};

// Suspends the awaiting task on `wait`. Call from an awaiter's await_suspend.
void SuspendOnExternal(Task::Handle awaiting, const ExternalWait& wait);
// The scheduler of the task that `awaiting` belongs to (for awaiters that need the runtime).
TaskScheduler& SchedulerOf(Task::Handle awaiting);

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle awaiting) const;
  void await_resume() const noexcept {}
};

struct SecondsAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle awaiting) const;
  void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle awaiting) const;
  void await_resume() const noexcept {}
};

struct ConditionAwaiter {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle awaiting);
  void await_resume() const noexcept {}
};

// Resumes in the update phase of the next frame.
inline NextFrameAwaiter NextFrame() {
  return {};
}
// Resumes in the update phase of the first frame whose time has passed now + seconds
// (at the earliest in the next frame).
inline SecondsAwaiter WaitSeconds(double seconds) {
  return {seconds};
}
// Resumes after this frame's rendering (or the next frame's, when already past it).
inline EndOfFrameAwaiter EndOfFrame() {
  return {};
}
// Checks `condition` once per frame in the update phase from the next frame on.
inline ConditionAwaiter WaitUntil(std::function<bool()> condition) {
  return {std::move(condition)};
}

}  // namespace touchline::platform
