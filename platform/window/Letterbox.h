#pragma once

#include "platform/runtime/Math.h"

namespace touchline::platform {

// Where a screen of a fixed shape sits in a window of any shape: the largest rectangle of that
// shape the window holds, centred, in the window's pixels from its lower left. Pointer positions
// map through it into the screen's pixels.
struct Letterbox {
  int x = 0, y = 0, width = 1, height = 1;

  // `aspect` is the screen's width over its height. A window within a pixel or two of the shape
  // is taken whole: a sliver beside the screen would only look like a fault.
  static Letterbox Fit(int windowWidth, int windowHeight, float aspect);

  // A window pixel (from the lower left) in the screen's pixels (from its lower left).
  Vector2 ToScreen(Vector2 window) const {
    return {window.x - static_cast<float>(x), window.y - static_cast<float>(y)};
  }
  bool Contains(Vector2 window) const {
    const Vector2 p = ToScreen(window);
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(width) &&
           p.y < static_cast<float>(height);
  }
  friend bool operator==(Letterbox, Letterbox) = default;
};

}  // namespace touchline::platform
