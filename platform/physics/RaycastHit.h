#pragma once

#include <cstdint>
#include <limits>

#include "platform/runtime/Math.h"

namespace touchline::platform {

class Collider3D;
class Object;

// Bit n selects physics layer n (an object's Layer()).
using LayerMask = std::uint32_t;
constexpr LayerMask AllLayers = 0xFFFFFFFFu;
constexpr float Unbounded = std::numeric_limits<float>::infinity();

// A half-line in world space; Direction need not be of unit length.
struct Ray {
  Vector3 Origin;
  Vector3 Direction;
};

// Where a ray met a collider first. TextureCoord is interpolated from the mesh's texture
// coordinates at the hit point, or (0, 0) for shapes that have none.
struct RaycastHit {
  Vector3 Point;
  float Distance = 0;
  Vector2 TextureCoord;
  Collider3D* Collider = nullptr;
  Object* HitObject = nullptr;
};

}  // namespace touchline::platform
