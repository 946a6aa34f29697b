/*
 * Both setters go through Set, so an equal value marks no visual change.
 */
#include "platform/ui/RawImage.h"

namespace touchline::platform {

void RawImage::SetTexture(std::shared_ptr<Texture2D> handle) {
  Set(texture, std::move(handle));
}

void RawImage::SetUvRect(platform::Rect value) {
  Set(uvRect, value);
}

}  // namespace touchline::platform
