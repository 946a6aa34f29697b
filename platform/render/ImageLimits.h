#pragma once

#include <cstddef>

namespace touchline::platform {

// A picture's size as its header announces it, before any pixel is decoded.
struct ImageSize {
  int width = 0;
  int height = 0;
};

// Bounds a decoder checks against an image's header before it allocates any pixel memory, so a
// hostile or broken body cannot make it reserve gigabytes.
struct ImageLimits {
  int maxWidth = 8192;
  int maxHeight = 8192;
  std::size_t maxDecodedBytes = std::size_t{64} << 20;

  // True when a width x height RGBA8 image fits every bound.
  bool Allows(long long width, long long height) const;
};

}  // namespace touchline::platform
