/*
 * Setters go through Set; clamping comes first, so 1.5 on a full image marks no change.
 */
#include "platform/ui/Image.h"

namespace touchline::platform {

void Image::SetSprite(std::shared_ptr<const Sprite> handle) {
  Set(sprite, std::move(handle));
}

void Image::SetFillAmount(float value) {
  Set(fillAmount, Clamp01(value));
}

void Image::SetFillMethod(FillMethod value) {
  Set(fillMethod, value);
}

}  // namespace touchline::platform
