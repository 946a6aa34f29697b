#pragma once

#include <array>

#include "platform/runtime/Math.h"

namespace touchline::platform {

// A collider's outline in world space, projected on the x/y plane: a circle, or the four
// corners of a box in order around it (a parallelogram once scaled unevenly under a turn).
struct Shape2D {
  enum class Kind { Circle, Quad };

  static Shape2D Circle(Vector2 center, float radius);
  static Shape2D Quad(const std::array<Vector2, 4>& corners);

  // Shapes that touch overlap: a contact begins at the first shared point.
  static bool Overlap(const Shape2D& a, const Shape2D& b);

  Kind kind = Kind::Circle;
  Vector2 center;
  float radius = 0;
  std::array<Vector2, 4> corners{};
  Vector2 boundsMin;
  Vector2 boundsMax;
};

}  // namespace touchline::platform
