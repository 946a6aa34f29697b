/*
 * Registers a light with RenderWorld on enable and unregisters it through the same remembered
 * pointer on disable.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

void Light::OnEnable() {
  registry = &GetRuntime().GetSystem<RenderWorld>();
  registry->Register(*this);
}

void Light::OnDisable() {
  if (registry) registry->Unregister(*this);
}

}  // namespace touchline::platform
