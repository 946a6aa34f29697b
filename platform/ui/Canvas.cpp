#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace touchline::platform {

void Canvas::Awake() {
  if (GetComponent<RectTransform>() == nullptr) GetObject().AddComponent<RectTransform>();
  GetRuntime().GetSystem<UiSystem>().Register(*this);
  FitToScreen(GetRuntime().GetScreen());
}

void Canvas::OnDestroy() {
  GetRuntime().GetSystem<UiSystem>().Unregister(*this);
}

bool Canvas::IsRoot() const {
  const Object* parent = GetObject().Parent();
  return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::SetReferenceResolution(Vector2 value) {
  referenceResolution = value;
  fittedWidth = -1;
  FitToScreen(GetRuntime().GetScreen());
}

void Canvas::SetMatchWidthOrHeight(float value) {
  match = Clamp01(value);
  fittedWidth = -1;
  FitToScreen(GetRuntime().GetScreen());
}

void Canvas::FitToScreen(const Screen& screen) {
  if (screen.width == fittedWidth && screen.height == fittedHeight) return;
  Fit(screen.width, screen.height);
}

void Canvas::Fit(int width, int height) {
  // Set up inside a scene build, the canvas gets its rect (and its fit) in Awake.
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  fittedWidth = width;
  fittedHeight = height;
  if (!IsRoot()) return;
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float h = static_cast<float>(height > 0 ? height : 1);
  scaleFactor = 1;
  if (referenceResolution.x > 0 && referenceResolution.y > 0) {
    const float byWidth = std::log2(w / referenceResolution.x);
    const float byHeight = std::log2(h / referenceResolution.y);
    scaleFactor = std::exp2(Lerp(byWidth, byHeight, match));
  }
  Transform& transform = GetTransform();
  transform.SetLocalScale({scaleFactor, scaleFactor, 1});
  transform.SetLocalRotation(Quaternion::Identity());
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta({w / scaleFactor, h / scaleFactor});
  rect->SetAnchoredPosition({w / 2, h / 2});
}

}  // namespace touchline::platform
