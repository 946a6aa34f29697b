#include "platform/render/ImageLimits.h"

namespace touchline::platform {

bool ImageLimits::Allows(long long width, long long height) const {
  if (width <= 0 || height <= 0 || width > maxWidth || height > maxHeight) return false;
  // Both factors are at most INT_MAX here, so the product fits in unsigned long long.
  const unsigned long long bytes =
      static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4ULL;
  return bytes <= maxDecodedBytes;
}

}  // namespace touchline::platform
