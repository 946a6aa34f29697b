#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace touchline::platform {

// A UI element that draws a texture (downloaded pictures, video frames): the part of it given
// by the UV rectangle, in texture coordinates with (0, 0) at the bottom left.
class RawImage : public Graphic {
 public:
  std::string_view TypeName() const override { return "RawImage"; }

  const std::shared_ptr<Texture2D>& Texture() const { return texture; }
  void SetTexture(std::shared_ptr<Texture2D> handle);
  // Qualified: Graphic::Rect() names the element's layout.
  platform::Rect UvRect() const { return uvRect; }
  void SetUvRect(platform::Rect value);

 private:
  std::shared_ptr<Texture2D> texture;
  platform::Rect uvRect{0, 0, 1, 1};
};

}  // namespace touchline::platform
