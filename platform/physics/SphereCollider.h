#pragma once

#include "platform/physics/Collider3D.h"

namespace touchline::platform {

// A sphere around a local centre, scaled by the largest axis of its object's scale; small
// ones stand for a point such as a camera.
class SphereCollider final : public Collider3D {
 public:
  Vector3 Center() const { return center; }
  void SetCenter(Vector3 value) { center = value; }
  float Radius() const { return radius; }
  void SetRadius(float value) { radius = value; }

  // A ray that starts inside the sphere does not hit it.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
  bool Overlaps(const OrientedBox& box) const override;
  std::string_view TypeName() const override { return "SphereCollider"; }

 private:
  void WorldSphere(Vector3& worldCenter, float& worldRadius) const;

  Vector3 center;
  float radius = 0.5f;
};

}  // namespace touchline::platform
