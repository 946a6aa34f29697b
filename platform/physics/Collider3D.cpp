/*
 * Registers the collider with Physics3D while it is enabled, keeping the system pointer so that
 * OnDisable needs no lookup.
 */
#include "platform/physics/Collider3D.h"

#include "platform/physics/Physics3D.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

void Collider3D::OnEnable() {
  if (system == nullptr) system = &GetRuntime().GetSystem<Physics3D>();
  system->Register(*this);
}

void Collider3D::OnDisable() {
  if (system) system->Unregister(*this);
}

}  // namespace touchline::platform
