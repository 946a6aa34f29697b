#include "platform/physics/Collider2D.h"

#include "platform/physics/Physics2D.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

void Collider2D::OnEnable() {
  // Kept, so that leaving during the runtime's teardown never makes a new system.
  if (system == nullptr) system = &GetRuntime().GetSystem<Physics2D>();
  system->Register(*this);
}

void Collider2D::OnDisable() {
  if (system) system->Unregister(*this);
}

}  // namespace touchline::platform
