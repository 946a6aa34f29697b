#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {

class Log;
class Object;
class Runtime;
class StateWriter;
class Transform;

// Behaviour attached to an object. The runtime calls the lifecycle steps below in the frame
// order of the runtime; each has an empty default. The object and runtime are reachable from
// Awake on (not in the constructor).
class Component : public SubscriptionOwner {
 public:
  Component() = default;
  ~Component() override = default;

  Object& GetObject() const { return *object; }
  Runtime& GetRuntime() const { return *runtime; }
  Transform& GetTransform() const;
  Log& GetLog() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyRequested; }
  // The name a scene dump shows for the component's type.
  virtual std::string_view TypeName() const { return "Component"; }
  // What a scene dump shows of the component beyond its type: the state a person or a test
  // would look at. Overrides live in libraries that link the JSON writer.
  virtual void WriteState(StateWriter&) const {}

  // Frame tasks run by this component; they end when it is destroyed or its object deactivated.
  TaskId StartTask(Task task);
  void StopTask(TaskId id);
  void StopAllTasks();

  // Calls by name, run in the update phase; they go with the component.
  void Schedule(std::string name, double delay, std::function<void()> call);
  void ScheduleRepeating(std::string name, double firstDelay, double period,
                         std::function<void()> call);
  void CancelScheduled(std::string_view name);
  void CancelAllScheduled();
  bool IsScheduled(std::string_view name) const;

  template <class T>
  T* GetComponent() const;

  std::weak_ptr<const void> Life() const { return life.Watch(); }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // For platform mixins: right after the component is attached (before Awake), and when it is
  // finally removed (after OnDestroy).
  virtual void OnAttached() {}
  virtual void OnDetached() {}
  // For setters of what a frame shows, when the value really changed (Runtime::MarkVisualChange).
  void MarkVisualChange() const;

 private:
  friend class Object;
  friend class Runtime;

  Object* object = nullptr;
  Runtime* runtime = nullptr;
  LifeToken life;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool destroyRequested = false;
};

template <class T>
WeakRef<T> MakeWeak(T& target) {
  return WeakRef<T>(&target, target.Life());
}

}  // namespace touchline::platform
