#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/RuntimeSystem.h"
#include "platform/tween/Tween.h"

namespace touchline::platform {

class Runtime;

inline float Interpolate(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) {
  return a + (b - a) * t;
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t) {
  return Vector3::Lerp(a, b, t);
}
inline Color Interpolate(Color a, Color b, float t) {
  return Color::Lerp(a, b, t);
}
inline Quaternion Interpolate(Quaternion a, Quaternion b, float t) {
  return Quaternion::Slerp(a, b, t);
}

// Advances every running tween once per frame, after LateUpdate, in start order: of two
// tweens on one value the later-started writes last. Running tweens cost no allocation per
// frame, and ended tweens that no handle holds are kept for reuse, so starting a tween through
// the helpers allocates nothing once the system has warmed up; a tween started during the pass
// first advances in the next frame.
class TweenSystem final : public RuntimeSystem {
 public:
  explicit TweenSystem(Runtime& runtime);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // A tween whose `apply` receives the eased progress (1 exactly on the last frame). The clock
  // starts at the current frame's time.
  Tween Start(std::function<void(float)> apply, float duration, TweenOwner owner = {});
  // The same for any callable, kept in the tween itself when it is small.
  template <class Apply>
  Tween StartWith(Apply&& apply, float duration, TweenOwner owner = {}) {
    std::shared_ptr<detail::TweenCore> core = NewCore(duration, std::move(owner));
    core->apply = std::forward<Apply>(apply);
    return Tween(std::move(core));
  }

  // Any interpolable value from `from` to `to`; the last frame passes `to` itself.
  template <class T>
  Tween To(T from, T to, float duration, std::function<void(T)> set, TweenOwner owner = {}) {
    return StartWith(
        [from, to, set = std::move(set)](float t) { set(t >= 1 ? to : Interpolate(from, to, t)); },
        duration, std::move(owner));
  }
  // A free float value, handed to `onValue` each frame.
  Tween Value(float from, float to, float duration, std::function<void(float)> onValue,
              TweenOwner owner = {});
  // A tween of nothing: a timer whose completion callback fires after `duration`.
  Tween Timer(float duration, TweenOwner owner = {});

  void LateStep(float deltaTime) override;
  std::size_t RunningCount() const;

 private:
  friend class Tween;

  // A running core, reused from an ended tween when one is spare.
  std::shared_ptr<detail::TweenCore> NewCore(float duration, TweenOwner owner);
  void Stop(detail::TweenCore& core, bool complete);
  void Advance(detail::TweenCore& core, double now);
  void Finish(detail::TweenCore& core);

  Runtime& runtime;
  std::vector<std::shared_ptr<detail::TweenCore>> tweens;
  std::vector<std::shared_ptr<detail::TweenCore>> spare;
  int passDepth = 0;
};

}  // namespace touchline::platform
