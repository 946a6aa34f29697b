#pragma once

#include <cstdint>

namespace touchline::platform {

// One corner of a drawn quad: screen position in pixels (origin bottom left), texture
// coordinate, straight-alpha tint, and where the corner lies in its element (0..1 each way)
// with the element's fill amount and fill method, so that fills are cut per pixel. A quad that
// is not `textured` draws its tint alone, so it can share a run with any picture.
struct QuadVertex {
  float x, y;
  float u, v;
  std::uint8_t r, g, b, a;
  float localX, localY;
  float fillAmount;
  std::uint8_t fillMethod;  // 0 none, 1 horizontal, 2 vertical, 3 radial from the top, clockwise
  std::uint8_t textured;
  std::uint8_t unused[2];
};

}  // namespace touchline::platform
