/*
 * Keeps what one renderer draws with and reports visual changes through MarkVisualChange().
 * Enabling registers it with the runtime's RenderWorld and disabling unregisters it. A material
 * starts as a shared pointer, and the first GetMaterial() swaps in a private copy that later calls
 * return until SetSharedMaterial() is called.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/json/StateWriter.h"
#include "platform/physics/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> value) {
  if (mesh == value) return;
  mesh = std::move(value);
  MarkVisualChange();
}

void MeshRenderer::SetSortingOrder(int value) {
  if (sortingOrder == value) return;
  sortingOrder = value;
  MarkVisualChange();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
  if (material != value) MarkVisualChange();
  material = std::move(value);
  // Cleared even when the same pointer is passed in, so the next GetMaterial() copies again.
  ownMaterial = false;
}

Material& MeshRenderer::GetMaterial() {
  if (!ownMaterial) {
    MarkVisualChange();
    // With no material set, a default one is made, and its name gets no suffix.
    auto copy = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    if (material) copy->name = material->name + " (Instance)";
    material = std::move(copy);
    ownMaterial = true;
  }
  return *material;
}

void MeshRenderer::OnEnable() {
  registry = &GetRuntime().GetSystem<RenderWorld>();
  serial = registry->Register(*this);
}

void MeshRenderer::OnDisable() {
  // The pointer is null until the first enabling.
  if (registry) registry->Unregister(*this);
}

void MeshRenderer::WriteState(StateWriter& writer) const {
  // Three indices make one triangle, so 36 indices are written as 12.
  writer.Field("triangles", mesh ? mesh->Triangles.size() / 3 : 0);
  // Without a material the state ends here, holding only the triangle count.
  if (!material) return;
  writer.Field("material", material->name);
  writer.Field("shader", material->Shader());
  const Color c = material->GetColor();
  writer.BeginArray("colour");
  for (float channel : {c.r, c.g, c.b, c.a}) writer.Element(static_cast<double>(channel));
  writer.End();
  writer.Field("renderQueue", material->GetRenderQueue());
  writer.BeginObject("textures");
  for (const auto& [property, texture] : material->Textures()) {
    if (texture) {
      writer.Field(property, texture->name);
    } else {
      writer.NullField(property);
    }
  }
  writer.End();
  writer.BeginArray("keywords");
  for (const std::string& keyword : material->Keywords()) writer.Element(keyword);
  writer.End();
}

}  // namespace touchline::platform
