/*
 * Setters pass through Set, so an equal value marks no change; the material is shared until
 * GetMaterial copies it.
 */
#include "platform/ui/Graphic.h"

#include "platform/render/Material.h"
#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace touchline::platform {

void Graphic::SetColor(Color value) {
  Set(color, value);
}

void Graphic::SetAlpha(float alpha) {
  Set(color.a, alpha);
}

float Graphic::EffectiveAlpha() const {
  return color.a * CanvasGroup::AlphaAt(GetObject());
}

RectTransform* Graphic::Rect() const {
  return GetComponent<RectTransform>();
}

void Graphic::SetMaterial(std::shared_ptr<Material> value) {
  Set(material, std::move(value));
  // The new material is shared again, so the next GetMaterial call must copy it before handing it
  // out for changes.
  ownMaterial = false;
}

Material& Graphic::GetMaterial() {
  if (!ownMaterial) {
    MarkVisualChange();
    auto copy = material ? std::make_shared<Material>(*material)
                         : std::make_shared<Material>(std::string(ShaderName::Unlit));
    // The name is read from the shared material before the pointer moves to the copy.
    copy->name = (material ? material->name : GetObject().Name()) + " (Instance)";
    material = std::move(copy);
    ownMaterial = true;
  }
  return *material;
}

}  // namespace touchline::platform
