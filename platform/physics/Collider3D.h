#pragma once

#include <cstdint>
#include <optional>

#include "platform/physics/OrientedBox.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Component.h"

namespace touchline::platform {

class Physics3D;

// Base of the 3D colliders: takes part in raycasts and trigger volumes while it is active and
// enabled.
class Collider3D : public Component {
 public:
  // The nearest hit along `ray` within `maxDistance`, measured in world units.
  virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;
  virtual bool Overlaps(const OrientedBox& box) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics3D;

  Physics3D* system = nullptr;
  std::uint64_t serial = 0;
};

}  // namespace touchline::platform
