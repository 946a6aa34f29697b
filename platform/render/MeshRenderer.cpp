#include "platform/render/MeshRenderer.h"

#include "platform/json/StateWriter.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace touchline::platform {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
  material = std::move(value);
  ownMaterial = false;
}

Material& MeshRenderer::GetMaterial() {
  if (!ownMaterial) {
    auto copy = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    if (material) copy->name = material->name + " (Instance)";
    material = std::move(copy);
    ownMaterial = true;
  }
  return *material;
}

void MeshRenderer::WriteState(StateWriter& writer) const {
  if (!material) return;
  writer.Field("material", material->name);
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
