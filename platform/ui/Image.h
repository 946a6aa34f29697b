#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace touchline::platform {

// How the fill amount cuts an image: not at all, from the left edge, from the bottom edge, or
// round the centre clockwise from twelve o'clock.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A UI image: a sprite tinted by the colour (a plain rectangle of the colour without one),
// drawn up to its fill amount. A sprite with a border draws as nine slices.
class Image : public Graphic {
 public:
  std::string_view TypeName() const override { return "Image"; }

  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<const Sprite> handle);
  // The drawn part, 0 (nothing) to 1 (all); values outside are clamped. Only a fill method
  // other than None cuts the image.
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value);
  FillMethod Fill() const { return fillMethod; }
  void SetFillMethod(FillMethod value);

 private:
  std::shared_ptr<const Sprite> sprite;
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::None;
};

}  // namespace touchline::platform
