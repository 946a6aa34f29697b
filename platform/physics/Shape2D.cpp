/*
 * Builds 2D outlines with their bounding rectangles and decides whether two of them share a point.
 * Overlap() rejects pairs by bounds first, then picks the test for the kinds at hand: centre
 * distance for two circles, nearest edge point for a circle and a quad, separating axes for two
 * quads. The quad tests walk from corner i to corner i + 1, so corners have to run in order around
 * the shape.
 */
#include "platform/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace touchline::platform {

namespace {

float Cross(Vector2 a, Vector2 b) {
  return a.x * b.y - a.y * b.x;
}

float DistanceSquared(Vector2 a, Vector2 b) {
  const Vector2 d = a - b;
  return Vector2::Dot(d, d);
}

// Projects both quads onto the axis and looks for a gap. Ranges 0 to 2 and 2 to 5 touch and are
// not separated; 0 to 2 and 3 to 5 are. The axis may have any non-zero length, as both ranges
// scale alike.
bool Separated(const Shape2D& a, const Shape2D& b, Vector2 axis) {
  float minA = std::numeric_limits<float>::max(), maxA = std::numeric_limits<float>::lowest();
  float minB = minA, maxB = maxA;
  for (Vector2 p : a.corners) {
    minA = std::min(minA, Vector2::Dot(p, axis));
    maxA = std::max(maxA, Vector2::Dot(p, axis));
  }
  for (Vector2 p : b.corners) {
    minB = std::min(minB, Vector2::Dot(p, axis));
    maxB = std::max(maxB, Vector2::Dot(p, axis));
  }
  return maxA < minB || maxB < minA;
}

// Separating-axis test on the edge normals of both quads. A box seen edge-on collapses to a
// segment; its zero-length edges give no axis, the remaining ones still separate correctly.
bool QuadsOverlap(const Shape2D& a, const Shape2D& b) {
  for (const Shape2D* shape : {&a, &b}) {
    for (std::size_t i = 0; i < 4; ++i) {
      const Vector2 edge = shape->corners[(i + 1) % 4] - shape->corners[i];
      if (Vector2::Dot(edge, edge) <= 1e-12f) continue;
      if (Separated(a, b, Vector2{-edge.y, edge.x})) return false;
    }
  }
  return true;
}

Vector2 ClosestOnSegment(Vector2 p, Vector2 from, Vector2 to) {
  const Vector2 edge = to - from;
  const float lengthSquared = Vector2::Dot(edge, edge);
  // A zero-length edge would divide by zero below.
  if (lengthSquared <= 0) return from;
  // Clamping keeps the point on the segment: from (0, 0) to (4, 0) with p at (5, 3), t is 20 / 16
  // = 1.25, becomes 1 and gives (4, 0).
  const float t = std::clamp(Vector2::Dot(p - from, edge) / lengthSquared, 0.0f, 1.0f);
  return from + edge * t;
}

bool CircleQuadOverlap(const Shape2D& circle, const Shape2D& quad) {
  bool anyPositive = false, anyNegative = false;
  float nearest = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < 4; ++i) {
    const Vector2 from = quad.corners[i];
    const Vector2 to = quad.corners[(i + 1) % 4];
    // The sign tells which side of the edge the centre is on. Inside, no two edges disagree,
    // whichever way the corners run round.
    const float side = Cross(to - from, circle.center - from);
    anyPositive = anyPositive || side > 0;
    anyNegative = anyNegative || side < 0;
    nearest = std::min(nearest,
                       DistanceSquared(circle.center, ClosestOnSegment(circle.center, from, to)));
  }
  // A quad collapsed to a segment has no inside; only the distance counts then.
  const Vector2 diagonalA = quad.corners[2] - quad.corners[0];
  const Vector2 diagonalB = quad.corners[3] - quad.corners[1];
  // Without this test a centre anywhere on the collapsed segment's line would have side 0 for each
  // edge and pass as inside.
  const bool flat = std::abs(Cross(diagonalA, diagonalB)) <= 1e-12f;
  const bool inside = !flat && !(anyPositive && anyNegative);
  return inside || nearest <= circle.radius * circle.radius;
}

}  // namespace

Shape2D Shape2D::Circle(Vector2 center, float radius) {
  Shape2D shape;
  shape.kind = Kind::Circle;
  shape.center = center;
  shape.radius = radius;
  shape.boundsMin = {center.x - radius, center.y - radius};
  shape.boundsMax = {center.x + radius, center.y + radius};
  return shape;
}

Shape2D Shape2D::Quad(const std::array<Vector2, 4>& corners) {
  Shape2D shape;
  shape.kind = Kind::Quad;
  shape.corners = corners;
  shape.boundsMin = shape.boundsMax = corners[0];
  for (Vector2 p : corners) {
    shape.boundsMin = {std::min(shape.boundsMin.x, p.x), std::min(shape.boundsMin.y, p.y)};
    shape.boundsMax = {std::max(shape.boundsMax.x, p.x), std::max(shape.boundsMax.y, p.y)};
  }
  shape.center = (corners[0] + corners[2]) * 0.5f;
  return shape;
}

bool Shape2D::Overlap(const Shape2D& a, const Shape2D& b) {
  if (a.boundsMax.x < b.boundsMin.x || b.boundsMax.x < a.boundsMin.x ||
      a.boundsMax.y < b.boundsMin.y || b.boundsMax.y < a.boundsMin.y) {
    return false;
  }
  if (a.kind == Kind::Circle && b.kind == Kind::Circle) {
    // Radii 1 and 2 with centres 3 apart give 9 <= 9, a contact.
    const float reach = a.radius + b.radius;
    return DistanceSquared(a.center, b.center) <= reach * reach;
  }
  if (a.kind == Kind::Circle) return CircleQuadOverlap(a, b);
  if (b.kind == Kind::Circle) return CircleQuadOverlap(b, a);
  return QuadsOverlap(a, b);
}

}  // namespace touchline::platform
