#pragma once

#include "platform/runtime/Math.h"
#include "platform/tween/Tween.h"

namespace touchline::platform {

class Transform;

enum class Axis { X, Y, Z };

// The signed turn in degrees from `from` to `to` the shortest way, in (-180, 180].
float ShortestTurn(float from, float to);

// Tweens of an object's transform, bound to the object: they end with it.
Tween MoveLocal(Transform& transform, Axis axis, float to, float duration);
Tween MoveLocal(Transform& transform, Vector3 to, float duration);
Tween ScaleTo(Transform& transform, Vector3 to, float duration);
Tween ScaleTo(Transform& transform, float to, float duration);
// Local rotation about z to `degrees`, the shortest way (10 to 350 turns -20); the other
// axes keep their angles.
Tween RotateZTo(Transform& transform, float degrees, float duration);
// Local rotation about z by exactly `delta` degrees from the current angle, however large.
Tween RotateZBy(Transform& transform, float delta, float duration);
Tween RotateTo(Transform& transform, Quaternion to, float duration);

}  // namespace touchline::platform
