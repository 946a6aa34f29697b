#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/render/ImageLimits.h"
#include "platform/render/Texture2D.h"

namespace touchline::platform {

// An SVG drawn into pixels, and the size its document declares (in its own units).
struct SvgPicture {
  std::shared_ptr<Texture2D> texture;
  float width = 0;
  float height = 0;
};

// Draws an SVG document at `scale` pixels per document unit into straight-alpha RGBA8, its size
// rounded to whole pixels and the drawing filling them edge to edge. The document must declare
// its size (width and height, or a view box). Gives no texture and an
// error text for anything unreadable or too large for `limits`.
SvgPicture RasterizeSvg(std::span<const std::uint8_t> document, float scale, std::string* error,
                        const ImageLimits& limits = {});

}  // namespace touchline::platform
