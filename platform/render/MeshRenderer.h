#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {

class Material;

// Draws its object's surface with a material. Renderers may share one material; GetMaterial()
// gives this renderer its own copy on first use, so that a change to it (a fade, a texture, a
// stencil setting) reaches this object alone.
class MeshRenderer : public Component {
 public:
  std::string_view TypeName() const override { return "MeshRenderer"; }
  void WriteState(StateWriter& writer) const override;

  // What it draws with: its own material once it has one, otherwise the shared one.
  const std::shared_ptr<Material>& SharedMaterial() const { return material; }
  void SetSharedMaterial(std::shared_ptr<Material> value);
  // This renderer's own material; made on first use as a copy of the shared one (or of an
  // empty one).
  Material& GetMaterial();
  bool HasOwnMaterial() const { return ownMaterial; }

 private:
  std::shared_ptr<Material> material;
  bool ownMaterial = false;
};

}  // namespace touchline::platform
