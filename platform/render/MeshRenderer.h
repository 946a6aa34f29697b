#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {

struct Mesh;
class Material;
class RenderWorld;

// Draws a mesh at its object's transform with a material, for every camera whose culling mask
// has the object's layer. Renderers may share one material; GetMaterial() gives this renderer
// its own copy on first use, so that a change to it (a fade, a texture, a stencil setting)
// reaches this object alone.
class MeshRenderer : public Component {
 public:
  std::string_view TypeName() const override { return "MeshRenderer"; }
  void WriteState(StateWriter& writer) const override;

  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<const Mesh> value);

  // What it draws with: its own material once it has one, otherwise the shared one.
  const std::shared_ptr<Material>& SharedMaterial() const { return material; }
  void SetSharedMaterial(std::shared_ptr<Material> value);
  // This renderer's own material; made on first use as a copy of the shared one (or of a
  // default lit white one).
  Material& GetMaterial();
  bool HasOwnMaterial() const { return ownMaterial; }

  // Order among renderers of the same render queue: lower draws first.
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value);

  // Order of enabling, for a stable draw order.
  std::uint64_t Serial() const { return serial; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<Material> material;
  bool ownMaterial = false;
  int sortingOrder = 0;
  RenderWorld* registry = nullptr;
  std::uint64_t serial = 0;
};

}  // namespace touchline::platform
