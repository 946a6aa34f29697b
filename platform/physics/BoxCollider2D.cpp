/*
 * Turns the local rectangle into a world-space quad by transforming its four corners one by one,
 * so rotation and uneven scale both show in the result.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/runtime/Transform.h"

namespace touchline::platform {

Shape2D BoxCollider2D::WorldShape() const {
  const Matrix4x4 toWorld = GetTransform().LocalToWorld();
  const Vector2 half = size * 0.5f;
  const Vector2 c = Offset();
  auto corner = [&](float x, float y) {
    const Vector3 p = toWorld.MultiplyPoint({c.x + x, c.y + y, 0});
    return Vector2{p.x, p.y};
  };
  // The corners go round the perimeter in order, so neighbours share an edge.
  return Shape2D::Quad({corner(-half.x, -half.y), corner(half.x, -half.y), corner(half.x, half.y),
                        corner(-half.x, half.y)});
}

}  // namespace touchline::platform
