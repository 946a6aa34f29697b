/*
 * Stores pixels as four bytes each in both formats, so that users can step through them alike.
 * Creation and resizing clear the picture, and writes raise the version.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>

namespace touchline::platform {

// The pixel buffer is sized from the clamped members, so width and height must stay declared
// before it.
Texture2D::Texture2D(int columns, int rows, TextureFormat kind)
    : width(std::max(columns, 0)),
      height(std::max(rows, 0)),
      format(kind),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {
  if (format == TextureFormat::RGB24) {
    // Alpha is every fourth byte: indices 3, 7 and so on.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  }
}

void Texture2D::Resize(int columns, int rows) {
  width = std::max(columns, 0);
  height = std::max(rows, 0);
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  if (format == TextureFormat::RGB24) {
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  }
  ++version;
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (!Contains(x, y)) return;
  ++version;
  std::uint8_t* p = pixels.data() + Offset(x, y);
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = format == TextureFormat::RGB24 ? 255 : c.a;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (!Contains(x, y)) return {};
  const std::uint8_t* p = pixels.data() + Offset(x, y);
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace touchline::platform
