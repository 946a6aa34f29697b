/*
 * Places the circle's centre through the object's transform and scales its radius to match.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>

#include "platform/runtime/Transform.h"

namespace touchline::platform {

Shape2D CircleCollider2D::WorldShape() const {
  const Matrix4x4 toWorld = GetTransform().LocalToWorld();
  const Vector3 center = toWorld.MultiplyPoint({Offset().x, Offset().y, 0});
  // Lengths of the transformed unit axes ignore rotation; scales of 2 and 3 turn radius 0.5 into
  // 1.5.
  const float scale = std::max(toWorld.MultiplyVector({1, 0, 0}).Length(),
                               toWorld.MultiplyVector({0, 1, 0}).Length());
  return Shape2D::Circle({center.x, center.y}, radius * scale);
}

}  // namespace touchline::platform
