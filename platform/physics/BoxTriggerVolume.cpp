/*
 * Computes the volume's world box, answers who is inside from the occupant list, and registers the
 * volume with Physics3D while it is enabled.
 */
#include "platform/physics/BoxTriggerVolume.h"

#include <algorithm>

#include "platform/physics/Physics3D.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

OrientedBox BoxTriggerVolume::WorldBox() const {
  const Matrix4x4 toWorld = GetTransform().LocalToWorld();
  // Half extents stay non-negative even for a negative size: -2 gives 1.
  return OrientedBox{toWorld,
                     toWorld.InverseAffine(),
                     center,
                     {std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, std::abs(size.z) * 0.5f}};
}

bool BoxTriggerVolume::IsInside(const Collider3D& collider) const {
  // Being listed is not enough; an occupant counts only once it is marked announced.
  return std::any_of(occupants.begin(), occupants.end(),
                     [&](const Occupant& o) { return o.collider == &collider && o.announced; });
}

void BoxTriggerVolume::OnEnable() {
  // Kept so that OnDisable need not ask the runtime for the system.
  if (system == nullptr) system = &GetRuntime().GetSystem<Physics3D>();
  system->Register(*this);
}

void BoxTriggerVolume::OnDisable() {
  if (system) system->Unregister(*this);
}

}  // namespace touchline::platform
