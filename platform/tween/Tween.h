#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"

namespace touchline::platform {

class Component;
class Object;
class TweenSystem;

enum class TweenState { Running, Finished, Stopped };

// What a tween lives with: once the object or component is destroyed (or marked for
// destruction), the tween stops without completing. An unbound owner never ends a tween.
class TweenOwner {
 public:
  TweenOwner() = default;
  TweenOwner(const Object& object);
  TweenOwner(const Component& component);

  bool Alive() const;

 private:
  std::weak_ptr<const void> life;
  const Object* object = nullptr;
  const Component* component = nullptr;
};

namespace detail {
struct TweenCore {
  // Room for the helpers' lambdas (two values and a setter), so starting one allocates nothing.
  static constexpr std::size_t ApplyCapacity = 64;

  // Writes the value for an eased progress; progress 1 writes the exact target.
  InlineFunction<void(float), ApplyCapacity> apply;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  TweenOwner owner;
  TweenSystem* system = nullptr;
  Ease ease = Ease::OutQuad;
  double startTime = 0;
  float duration = 0;
  TweenState state = TweenState::Running;

  void ReleaseCallbacks() {
    apply = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
  }
};
}  // namespace detail

// Handle to a running (or ended) tween. Copies refer to the same tween; an empty handle reads
// as stopped. Setting the easing or callbacks right after the start is in time: tweens first
// advance in the late step of the frame.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core(std::move(core)) {}

  TweenState State() const { return core ? core->state : TweenState::Stopped; }
  bool IsRunning() const { return State() == TweenState::Running; }
  float Duration() const { return core ? core->duration : 0; }

  Tween& SetEase(Ease ease);
  // Runs after each frame's value is written, the last frame included.
  Tween& OnUpdate(std::function<void()> callback);
  // Runs once the exact target has been written; it may start a new tween on the same value.
  Tween& OnComplete(std::function<void()> callback);
  // Ends the tween where it is, or, with `complete`, writes the target and completes it now.
  void Stop(bool complete = false);

 private:
  std::shared_ptr<detail::TweenCore> core;
};

}  // namespace touchline::platform
