/*
 * Fits a screen into a window by keeping one side whole and shortening the other.
 */
#include "platform/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace touchline::platform {

namespace {
constexpr int Sliver = 2;
}

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, float aspect) {
  const int w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
  // Written as a negation so that NaN takes the whole window too.
  if (!(aspect > 0)) return {0, 0, w, h};
  int width = w, height = h;
  if (static_cast<float>(w) > static_cast<float>(h) * aspect) {
    // 1920x1080 at aspect 0.5625 gives lround(607.5) = 608, placed at x = 656.
    width = std::clamp(static_cast<int>(std::lround(static_cast<float>(h) * aspect)), 1, w);
  } else {
    height = std::clamp(static_cast<int>(std::lround(static_cast<float>(w) / aspect)), 1, h);
  }
  if (w - width <= Sliver && h - height <= Sliver) return {0, 0, w, h};
  return {(w - width) / 2, (h - height) / 2, width, height};
}

}  // namespace touchline::platform
