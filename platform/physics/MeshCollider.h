#pragma once

#include <memory>

#include "platform/physics/Collider3D.h"
#include "platform/physics/Mesh.h"

namespace touchline::platform {

// A triangle mesh in its object's local space. Raycasts hit the front faces and report the
// texture coordinate interpolated over the hit triangle.
class MeshCollider final : public Collider3D {
 public:
  // A mesh with indices out of range or texture coordinates not one per vertex is refused
  // (logged) and the collider keeps no mesh.
  void SetMesh(std::shared_ptr<const Mesh> value);
  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh; }

  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
  bool Overlaps(const OrientedBox& box) const override;
  std::string_view TypeName() const override { return "MeshCollider"; }

 private:
  std::shared_ptr<const Mesh> mesh;
};

}  // namespace touchline::platform
