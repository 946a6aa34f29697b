/*
 * Places a sphere in the world and tests it against rays and boxes. Both tests begin with
 * WorldSphere(), so they use the object's current transform and the same scaling.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Object.h"

namespace touchline::platform {

void SphereCollider::WorldSphere(Vector3& worldCenter, float& worldRadius) const {
  const Matrix4x4 toWorld = GetTransform().LocalToWorld();
  worldCenter = toWorld.MultiplyPoint(center);
  // The longest transformed axis sets the radius: scale (1, 2, 3) turns 0.5 into 1.5.
  worldRadius = radius * std::max({toWorld.MultiplyVector({1, 0, 0}).Length(),
                                   toWorld.MultiplyVector({0, 1, 0}).Length(),
                                   toWorld.MultiplyVector({0, 0, 1}).Length()});
}

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
  Vector3 c;
  float r = 0;
  WorldSphere(c, r);
  const Vector3 direction = ray.Direction.Normalized();
  const Vector3 toOrigin = ray.Origin - c;
  const float outside = Vector3::Dot(toOrigin, toOrigin) - r * r;
  if (outside < 0) return std::nullopt;
  const float along = Vector3::Dot(toOrigin, direction);
  // With a unit direction, t * t + 2 * along * t + outside = 0 gives the crossings. Starting 5
  // from the centre, aimed at it, with r = 1: outside is 24, along -5, discriminant 1 and distance
  // 4.
  const float discriminant = along * along - outside;
  if (discriminant < 0) return std::nullopt;
  const float distance = -along - std::sqrt(discriminant);
  // As the origin is not inside, a negative nearer root means the ray points away from the sphere.
  if (distance < 0 || distance > maxDistance) return std::nullopt;
  RaycastHit hit;
  hit.Point = ray.Origin + direction * distance;
  hit.Distance = distance;
  hit.Collider = const_cast<SphereCollider*>(this);
  hit.HitObject = &GetObject();
  return hit;
}

bool SphereCollider::Overlaps(const OrientedBox& box) const {
  Vector3 c;
  float r = 0;
  WorldSphere(c, r);
  // The nearest point of the box is found in its own space, the distance measured in the world
  // one, so that an unevenly scaled box still gets a round sphere.
  const Vector3 local = box.ToLocal.MultiplyPoint(c);
  // std::clamp needs low <= high, so HalfSize must not be negative. A centre inside the box is its
  // own nearest point, leaving a gap of about zero.
  const Vector3 low = box.Center - box.HalfSize, high = box.Center + box.HalfSize;
  const Vector3 nearest{std::clamp(local.x, low.x, high.x), std::clamp(local.y, low.y, high.y),
                        std::clamp(local.z, low.z, high.z)};
  const Vector3 gap = box.ToWorld.MultiplyPoint(nearest) - c;
  return Vector3::Dot(gap, gap) <= r * r;
}

}  // namespace touchline::platform
