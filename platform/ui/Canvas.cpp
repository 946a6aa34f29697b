#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace touchline::platform {

void Canvas::OnAttached() {
  // At once, not in Awake: elements made under the canvas in the same scene build take their
  // places from its rect, and its fit to the screen later keeps those places.
  if (GetComponent<RectTransform>() == nullptr) GetObject().AddComponent<RectTransform>();
}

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

float Canvas::ScaleFor(int width, int height, Vector2 reference, float match) {
  if (!(reference.x > 0 && reference.y > 0)) return 1;
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float h = static_cast<float>(height > 0 ? height : 1);
  return std::exp2(Lerp(std::log2(w / reference.x), std::log2(h / reference.y), Clamp01(match)));
}

void Canvas::SetSortingOrder(int value) {
  if (sortingOrder == value) return;
  sortingOrder = value;
  MarkVisualChange();
}

void Canvas::SetRenderMode(CanvasRenderMode value) {
  if (renderMode != value) MarkVisualChange();
  renderMode = value;
  fittedWidth = -1;
  FitToScreen(GetRuntime().GetScreen());
}

void Canvas::FitToScreen(const Screen& screen) {
  // A panel in the scene keeps the size and place it was given.
  if (IsWorldSpace()) return;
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
  scaleFactor = ScaleFor(width, height, referenceResolution, match);
  Transform& transform = GetTransform();
  transform.SetLocalScale({scaleFactor, scaleFactor, 1});
  transform.SetLocalRotation(Quaternion::Identity());
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta({w / scaleFactor, h / scaleFactor});
  rect->SetAnchoredPosition({w / 2, h / 2});
}

}  // namespace touchline::platform
