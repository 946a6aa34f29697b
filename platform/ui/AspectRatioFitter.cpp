/*
 * Resizes a UI element to a width-to-height ratio. Both setters, enabling and rect changes all end
 * in Apply, which reads the current rect and writes the new size back, or does nothing when the
 * mode, ratio or rect rules it out.
 */
#include "platform/ui/AspectRatioFitter.h"

#include <algorithm>

#include "platform/runtime/Object.h"

namespace touchline::platform {

void AspectRatioFitter::SetMode(AspectMode value) {
  mode = value;
  Apply();
}

void AspectRatioFitter::SetAspectRatio(float value) {
  ratio = value;
  Apply();
}

void AspectRatioFitter::Apply() {
  // Resizing notifies this fitter again; the guard keeps that from recursing.
  if (applying || !Enabled() || !(ratio > 0) || mode == AspectMode::None) return;
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  applying = true;
  const Vector2 size = rect->Size();
  switch (mode) {
    case AspectMode::WidthControlsHeight:
      rect->SetSize({size.x, size.x / ratio});
      break;
    case AspectMode::HeightControlsWidth:
      rect->SetSize({size.y * ratio, size.y});
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const Object* parent = GetObject().Parent();
      const auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
      // Breaks rather than returns, so that the guard is still cleared below.
      if (parentRect == nullptr) break;
      const Vector2 area = parentRect->Size();
      // With a 200x100 parent and ratio 1, fitting takes the height (100x100) and enveloping the
      // width (200x200).
      const bool byWidth = (area.x / ratio <= area.y) == (mode == AspectMode::FitInParent);
      const Vector2 fitted =
          byWidth ? Vector2{area.x, area.x / ratio} : Vector2{area.y * ratio, area.y};
      rect->SetAnchors({0, 0}, {1, 1});
      // With anchors stretched over the parent, the size delta is the difference from the parent's
      // size.
      rect->SetSizeDelta(fitted - area);
      rect->SetAnchoredPosition({});
      break;
    }
    case AspectMode::None:
      break;
  }
  applying = false;
}

}  // namespace touchline::platform
