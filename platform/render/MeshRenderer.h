#pragma once

#include <string_view>

#include "platform/render/Material.h"
#include "platform/runtime/Component.h"

namespace touchline::platform {

// Draws its object's surface with a material of its own: the material it is given is copied,
// so changing one renderer's material never shows on another object. Switching the component
// off hides the surface.
class MeshRenderer : public Component {
 public:
  std::string_view TypeName() const override { return "MeshRenderer"; }

  Material& GetMaterial() { return material; }
  const Material& GetMaterial() const { return material; }
  void SetMaterial(const Material& value) { material = value; }

  void WriteState(StateWriter& writer) const override;

 private:
  Material material;
};

}  // namespace touchline::platform
