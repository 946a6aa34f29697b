#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/runtime/Asset.h"

namespace touchline::platform {

// A picture that cameras draw into instead of the screen, kept on the GPU: colour of the given
// size with a depth buffer of `depth` bits (0, 16 or 24; 24 also carries a stencil). Its pixels
// reach memory only through ReadPixels.
class RenderTexture : public Asset {
 public:
  // A negative size counts as zero; a depth other than 0 or 16 counts as 24.
  RenderTexture(int width, int height, int depth)
      : width(std::max(width, 0)),
        height(std::max(height, 0)),
        depth(depth == 0 || depth == 16 ? depth : 24) {}

  int Width() const { return width; }
  int Height() const { return height; }
  int Depth() const { return depth; }

 private:
  int width;
  int height;
  int depth;
};

}  // namespace touchline::platform
