#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace touchline::platform {

// A UI image: a sprite tinted by the colour, drawn up to its fill amount.
class Image : public Graphic {
 public:
  std::string_view TypeName() const override { return "Image"; }

  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<const Sprite> handle) { sprite = std::move(handle); }
  // The drawn part, 0 (nothing) to 1 (all); values outside are clamped.
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value) { fillAmount = Clamp01(value); }

 private:
  std::shared_ptr<const Sprite> sprite;
  float fillAmount = 1;
};

}  // namespace touchline::platform
