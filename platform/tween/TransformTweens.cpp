/*
 * Starts tweens that write a transform's local position, scale or rotation. Each helper reads the
 * start value at the call, then gives the TweenSystem a setter holding a plain pointer to the
 * transform. The TweenOwner passed along ties the tween to the object, which that pointer depends
 * on.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/TweenSystem.h"

namespace touchline::platform {

namespace {

TweenSystem& SystemOf(Transform& transform) {
  return transform.GetObject().GetRuntime().GetSystem<TweenSystem>();
}

float& AxisOf(Vector3& v, Axis axis) {
  switch (axis) {
    case Axis::X:
      return v.x;
    case Axis::Y:
      return v.y;
    case Axis::Z:
      return v.z;
  }
  return v.x;
}

// Turns from the current z angle by `turn`; the last frame writes `end` exactly.
Tween TurnZ(Transform& transform, float turn, float end, float duration) {
  // All three angles are read once. Each frame writes the starting x and y back, so changes made
  // to them while the tween runs are overwritten.
  const Vector3 start = transform.LocalEulerAngles();
  Transform* target = &transform;
  return SystemOf(transform).StartWith(
      [target, start, turn, end](float t) {
        // For 350 to 10 the turn is 20: halfway writes 360, and the last frame writes 10 rather
        // than 370.
        const float angle = t >= 1 ? end : start.z + turn * t;
        target->SetLocalRotation(Quaternion::Euler(start.x, start.y, angle));
      },
      duration, TweenOwner(transform.GetObject()));
}

}  // namespace

float ShortestTurn(float from, float to) {
  return WrapDegrees(to - from);
}

Tween MoveLocal(Transform& transform, Axis axis, float to, float duration) {
  Vector3 position = transform.LocalPosition();
  const float from = AxisOf(position, axis);
  Transform* target = &transform;
  return SystemOf(transform).To<float>(
      from, to, duration,
      [target, axis](float value) {
        // The position is read afresh each frame and only one axis replaced, so tweens on x and y
        // can run together. Writing a position kept from the start would undo the other tween.
        Vector3 current = target->LocalPosition();
        AxisOf(current, axis) = value;
        target->SetLocalPosition(current);
      },
      TweenOwner(transform.GetObject()));
}

Tween MoveLocal(Transform& transform, Vector3 to, float duration) {
  Transform* target = &transform;
  // Writes all three axes each frame, so unlike the single-axis overload it overrides other
  // movement of the same transform.
  return SystemOf(transform).To<Vector3>(
      transform.LocalPosition(), to, duration,
      [target](Vector3 value) { target->SetLocalPosition(value); },
      TweenOwner(transform.GetObject()));
}

Tween ScaleTo(Transform& transform, Vector3 to, float duration) {
  Transform* target = &transform;
  return SystemOf(transform).To<Vector3>(
      transform.LocalScale(), to, duration,
      [target](Vector3 value) { target->SetLocalScale(value); }, TweenOwner(transform.GetObject()));
}

Tween ScaleTo(Transform& transform, float to, float duration) {
  return ScaleTo(transform, Vector3{to, to, to}, duration);
}

Tween RotateZTo(Transform& transform, float degrees, float duration) {
  const float from = transform.LocalEulerAngles().z;
  // The end is the angle as the caller gave it, so it is reached exactly, whichever way the turn
  // went.
  return TurnZ(transform, ShortestTurn(from, degrees), degrees, duration);
}

Tween RotateZBy(Transform& transform, float delta, float duration) {
  const float from = transform.LocalEulerAngles().z;
  // The delta is not wrapped: 720 from 30 runs up to 750, two full turns.
  return TurnZ(transform, delta, from + delta, duration);
}

Tween RotateTo(Transform& transform, Quaternion to, float duration) {
  Transform* target = &transform;
  // Works on the whole rotation instead of Euler angles, so no axis is held at its starting angle
  // as in TurnZ.
  return SystemOf(transform).To<Quaternion>(
      transform.LocalRotation(), to, duration,
      [target](Quaternion value) { target->SetLocalRotation(value); },
      TweenOwner(transform.GetObject()));
}

}  // namespace touchline::platform
