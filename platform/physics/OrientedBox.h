#pragma once

#include "platform/runtime/Math.h"

namespace touchline::platform {

// A box given in some object's local space (centre and half size along the local axes) with
// the matrices between that space and the world.
struct OrientedBox {
  Matrix4x4 ToWorld;
  Matrix4x4 ToLocal;
  Vector3 Center;
  Vector3 HalfSize;

  bool ContainsLocal(Vector3 p) const {
    const Vector3 d = p - Center;
    return std::abs(d.x) <= HalfSize.x && std::abs(d.y) <= HalfSize.y &&
           std::abs(d.z) <= HalfSize.z;
  }
  bool Contains(Vector3 world) const { return ContainsLocal(ToLocal.MultiplyPoint(world)); }
};

}  // namespace touchline::platform
