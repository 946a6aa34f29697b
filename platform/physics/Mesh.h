#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/Math.h"

namespace touchline::platform {

// Triangle geometry shared by colliders (and, later, renderers). A triangle's front face is
// the side its normal (v1 - v0) x (v2 - v0) points to; raycasts hit front faces only.
struct Mesh {
  enum class Facing { Outward, Inward };

  std::vector<Vector3> Vertices;
  // One per vertex, or none.
  std::vector<Vector2> Uv;
  // Three vertex indices per triangle.
  std::vector<std::uint32_t> Triangles;

  bool IsValid() const;

  // A sphere of `longitudes` x `latitudes` quads around the origin. u runs once around the
  // y axis (0 at +x, 0.25 at +z, 0.5 at -x, 0.75 at -z), v from the bottom pole (0) to the top
  // (1) by latitude angle. Inward facing is for a dome seen from inside.
  static Mesh UvSphere(float radius, int longitudes, int latitudes, Facing facing);
};

}  // namespace touchline::platform
