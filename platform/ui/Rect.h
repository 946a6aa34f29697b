/*
 * Plain value type for 2D areas: corners and centre are derived from one stored corner and a size,
 * and points can be tested against it.
 */
#pragma once

#include "platform/runtime/Math.h"

namespace touchline::platform {

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const {
    // Points on the edges count as inside.
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  friend bool operator==(Rect, Rect) = default;
};

}  // namespace touchline::platform
