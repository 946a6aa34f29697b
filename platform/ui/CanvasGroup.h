#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {

class Object;

// One opacity for a subtree, and whether the subtree takes input (interactable) and catches
// taps (blocks raycasts). Groups nest: alphas multiply, and any group above that is off
// switches the flag off.
class CanvasGroup : public Component {
 public:
  std::string_view TypeName() const override { return "CanvasGroup"; }

  float Alpha() const { return alpha; }
  void SetAlpha(float value);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

  // The combined values of the enabled groups on `object` and above it.
  static float AlphaAt(const Object& object);
  static bool InteractableAt(const Object& object);
  static bool BlocksRaycastsAt(const Object& object);

 private:
  static float Clamp(float value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace touchline::platform
