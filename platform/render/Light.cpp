#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

void Light::OnEnable() {
  world = &GetRuntime().System<RenderWorld>();
  world->Register(*this);
}

void Light::OnDisable() {
  if (world) world->Unregister(*this);
}

}  // namespace touchline::platform
