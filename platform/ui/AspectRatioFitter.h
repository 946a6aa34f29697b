#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/ui/RectTransform.h"

namespace touchline::platform {

enum class AspectMode {
  None,
  WidthControlsHeight,
  HeightControlsWidth,
  FitInParent,
  EnvelopeParent
};

// Keeps its element at a width-to-height ratio: one side follows the other, or the element
// fits inside (or covers) its parent, placed by its pivot (centred for a centred pivot).
class AspectRatioFitter : public Component, public RectChangeListener {
 public:
  std::string_view TypeName() const override { return "AspectRatioFitter"; }

  AspectMode Mode() const { return mode; }
  void SetMode(AspectMode value);
  // Width divided by height; not positive means "leave the element alone".
  float AspectRatio() const { return ratio; }
  void SetAspectRatio(float value);

  void RectChanged() override { Apply(); }

 protected:
  void OnEnable() override { Apply(); }

 private:
  void Apply();

  AspectMode mode = AspectMode::None;
  float ratio = 1;
  bool applying = false;
};

}  // namespace touchline::platform
