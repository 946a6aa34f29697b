#pragma once

#include <memory>
#include <utility>

#include "platform/render/Texture2D.h"
#include "platform/runtime/Asset.h"
#include "platform/ui/Rect.h"

namespace touchline::platform {

// A picture for images: a texture and the part of it to show, in pixels.
class Sprite : public Asset {
 public:
  explicit Sprite(std::shared_ptr<Texture2D> texture)
      : texture(std::move(texture)),
        area{0, 0, this->texture ? static_cast<float>(this->texture->Width()) : 0,
             this->texture ? static_cast<float>(this->texture->Height()) : 0} {}
  Sprite(std::shared_ptr<Texture2D> texture, Rect area) : texture(std::move(texture)), area(area) {}

  const std::shared_ptr<Texture2D>& Texture() const { return texture; }
  Rect Area() const { return area; }

 private:
  std::shared_ptr<Texture2D> texture;
  Rect area;
};

}  // namespace touchline::platform
