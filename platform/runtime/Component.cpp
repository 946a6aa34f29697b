/*
 * Passes a component's requests on to its object and the runtime, naming the component itself as
 * the owner of its tasks and scheduled calls. The task and scheduling methods follow those
 * pointers unchecked, so the component must be attached first.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

Transform& Component::GetTransform() const {
  return object->GetTransform();
}

Log& Component::GetLog() const {
  return runtime->GetLog();
}

void Component::MarkVisualChange() const {
  // Not attached yet: attaching marks the change.
  if (runtime) runtime->MarkVisualChange();
}

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  MarkVisualChange();
  // Before Awake only the flag is stored; testing awoken first also keeps a null object from being
  // read. The hooks below already see the new value.
  if (!awoken || !object->ActiveInHierarchy() || destroyRequested) return;
  if (enabled) {
    OnEnable();
  } else {
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled && object->ActiveInHierarchy();
}

TaskId Component::StartTask(Task task) {
  // Only the object's activity counts: a disabled component can still start tasks. An id of 0
  // means nothing was started.
  if (!object->ActiveInHierarchy()) {
    GetLog().Warning("frame task not started: '" + object->Name() + "' is inactive");
    return 0;
  }
  return runtime->GetTasks().Start(*this, std::move(task));
}

void Component::StopTask(TaskId id) {
  runtime->GetTasks().Stop(id);
}

void Component::StopAllTasks() {
  runtime->GetTasks().StopAllOf(*this);
}

void Component::Schedule(std::string name, double delay, std::function<void()> call) {
  // Due times are absolute: a delay of 2 at runtime 10 is due at 12.
  runtime->GetCalls().Schedule(*this, std::move(name), runtime->Time() + delay, 0, std::move(call));
}

void Component::ScheduleRepeating(std::string name, double firstDelay, double period,
                                  std::function<void()> call) {
  if (period <= 0) {
    GetLog().Warning("repeating call '" + name + "' needs a positive period; runs once");
    // Period 0 marks a one-shot call, which still waits for firstDelay.
    period = 0;
  }
  runtime->GetCalls().Schedule(*this, std::move(name), runtime->Time() + firstDelay, period,
                               std::move(call));
}

void Component::CancelScheduled(std::string_view name) {
  runtime->GetCalls().Cancel(*this, name);
}

void Component::CancelAllScheduled() {
  runtime->GetCalls().CancelAll(*this);
}

bool Component::IsScheduled(std::string_view name) const {
  return runtime->GetCalls().IsScheduled(*this, name);
}

}  // namespace touchline::platform
