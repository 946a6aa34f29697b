#pragma once

#include <memory>
#include <utility>

#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"

namespace touchline::platform {

class Material;
class RectTransform;

// Base of drawn UI elements (texts, images, texture images): a colour and whether the element
// catches taps. It draws inside the RectTransform of its object.
class Graphic : public Component {
 public:
  Color GetColor() const { return color; }
  void SetColor(Color value);
  float Alpha() const { return color.a; }
  void SetAlpha(float alpha);
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool value) { raycastTarget = value; }

  // The opacity it is drawn with: its own alpha times every opacity group above it.
  float EffectiveAlpha() const;
  RectTransform* Rect() const;

  // What it is drawn with in a world-space canvas (stencil, culling, depth settings); on the
  // screen it is drawn plainly. GetMaterial() gives it its own copy on first use, as mesh
  // renderers do, so a change reaches this element alone.
  const std::shared_ptr<Material>& SharedMaterial() const { return material; }
  void SetMaterial(std::shared_ptr<Material> value);
  Material& GetMaterial();

 protected:
  // Sets a field of what the element shows, telling the runtime when it really changed.
  template <class Value>
  void Set(Value& field, Value value) {
    if (field == value) return;
    field = std::move(value);
    MarkVisualChange();
  }

 private:
  std::shared_ptr<Material> material;
  bool ownMaterial = false;
  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace touchline::platform
