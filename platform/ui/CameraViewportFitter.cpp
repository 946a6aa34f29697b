/*
 * Maps the element's rectangle to the camera's viewport, as fractions of the screen. This relies
 * on world corners being screen pixels, as they are under an overlay canvas.
 */
#include "platform/ui/CameraViewportFitter.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace touchline::platform {

void CameraViewportFitter::SetCamera(Camera& target) {
  camera = MakeWeak(target);
  Fit();
}

void CameraViewportFitter::Fit() {
  Camera* target = camera.Get();
  const auto* rect = GetComponent<RectTransform>();
  const Screen& screen = GetRuntime().GetScreen();
  // Leaves the last viewport in place; a zero screen size would also divide by zero below.
  if (target == nullptr || rect == nullptr || screen.width <= 0 || screen.height <= 0) return;
  const auto corners = rect->WorldCorners();
  // Takes the extremes of all corners, so a rotated element gets its bounding box.
  float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
  for (const Vector3& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    bottom = std::min(bottom, corner.y);
    top = std::max(top, corner.y);
  }
  const auto w = static_cast<float>(screen.width);
  const auto h = static_cast<float>(screen.height);
  // Edges are clamped before the size is taken: -100 to 500 on a 1000-pixel screen gives 0 to 0.5.
  left = std::clamp(left / w, 0.0f, 1.0f);
  right = std::clamp(right / w, 0.0f, 1.0f);
  bottom = std::clamp(bottom / h, 0.0f, 1.0f);
  top = std::clamp(top / h, 0.0f, 1.0f);
  target->rect = {left, bottom, right - left, top - bottom};
}

}  // namespace touchline::platform
