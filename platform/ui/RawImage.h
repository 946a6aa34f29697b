#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"

namespace touchline::platform {

// A UI element that draws a whole texture (downloaded pictures, video frames).
class RawImage : public Graphic {
 public:
  std::string_view TypeName() const override { return "RawImage"; }

  const std::shared_ptr<Texture2D>& Texture() const { return texture; }
  void SetTexture(std::shared_ptr<Texture2D> handle) { texture = std::move(handle); }

 private:
  std::shared_ptr<Texture2D> texture;
};

}  // namespace touchline::platform
