/*
 * Implements the tween handle and the test of whether a tween's owner still exists. Handles share
 * one core and change it in place; calls on an empty or ended handle do nothing.
 */
#include "platform/tween/Tween.h"

#include "platform/runtime/Object.h"
#include "platform/tween/TweenSystem.h"

namespace touchline::platform {

TweenOwner::TweenOwner(const Object& target) : life(target.Life()), object(&target) {}

TweenOwner::TweenOwner(const Component& target) : life(target.Life()), component(&target) {}

bool TweenOwner::Alive() const {
  if (object == nullptr && component == nullptr) return true;
  // The pointers are only read while the life token says they are still there.
  if (life.expired()) return false;
  // Memory may outlast destruction, so an object already marked is reported as gone too.
  if (object) return !object->IsDestroyed();
  // A component also counts as gone once its object is destroyed.
  return !component->IsDestroyed() && !component->GetObject().IsDestroyed();
}

Tween& Tween::SetEase(Ease ease) {
  // An empty handle reads as stopped, so this check also guards against a null core.
  if (IsRunning()) core->ease = ease;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (IsRunning()) core->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  // A callback set after the end is dropped, not run late.
  if (IsRunning()) core->onComplete = std::move(callback);
  return *this;
}

void Tween::Stop(bool complete) {
  if (IsRunning()) core->system->Stop(*core, complete);
}

}  // namespace touchline::platform
