#pragma once

#include <memory>
#include <utility>

#include "platform/render/Texture2D.h"
#include "platform/runtime/Asset.h"
#include "platform/ui/Rect.h"

namespace touchline::platform {

// Edges of a sprite that keep their size when the image is stretched (nine slices), in texture
// pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;

  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
  friend bool operator==(SpriteBorder, SpriteBorder) = default;
};

// A picture for images: a texture, the part of it to show in pixels, the border that stays
// unstretched, and how many texture pixels make one canvas unit (art rendered for a scaled
// canvas has more than one).
class Sprite : public Asset {
 public:
  explicit Sprite(std::shared_ptr<Texture2D> texture)
      : texture(std::move(texture)),
        area{0, 0, this->texture ? static_cast<float>(this->texture->Width()) : 0,
             this->texture ? static_cast<float>(this->texture->Height()) : 0} {}
  Sprite(std::shared_ptr<Texture2D> texture, Rect area) : texture(std::move(texture)), area(area) {}
  Sprite(std::shared_ptr<Texture2D> texture, Rect area, SpriteBorder border, float pixelsPerUnit)
      : texture(std::move(texture)),
        area(area),
        border(border),
        pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 1) {}

  const std::shared_ptr<Texture2D>& Texture() const { return texture; }
  Rect Area() const { return area; }
  SpriteBorder Border() const { return border; }
  float PixelsPerUnit() const { return pixelsPerUnit; }

 private:
  std::shared_ptr<Texture2D> texture;
  Rect area;
  SpriteBorder border;
  float pixelsPerUnit = 1;
};

}  // namespace touchline::platform
