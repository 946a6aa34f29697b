/*
 * Holds a colour as four floats, opaque white by default, with plain value operations that do not
 * clamp.
 */
#pragma once

namespace touchline::platform {

// Linear RGBA colour with float channels in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Blends each channel, alpha included; t = 0.25 from 0 to 1 gives 0.25, and t outside [0, 1]
  // extrapolates.
  static Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  friend bool operator==(Color, Color) = default;
};

}  // namespace touchline::platform
