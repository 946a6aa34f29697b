/*
 * Checks that a mesh's arrays agree and generates spheres as a grid of vertices, laid out row by
 * row from the bottom pole and then joined into triangles.
 */
#include "platform/physics/Mesh.h"

#include <algorithm>
#include <cmath>

namespace touchline::platform {

// MeshCollider indexes vertices and texture coordinates unchecked and relies on this test. An
// empty mesh passes.
bool Mesh::IsValid() const {
  if (Triangles.size() % 3 != 0) return false;
  if (!Uv.empty() && Uv.size() != Vertices.size()) return false;
  return std::all_of(Triangles.begin(), Triangles.end(),
                     [&](std::uint32_t index) { return index < Vertices.size(); });
}

Mesh Mesh::UvSphere(float radius, int longitudes, int latitudes, Facing facing) {
  Mesh mesh;
  // Fewer than three columns or two rows would enclose no volume, so smaller counts are raised.
  longitudes = std::max(longitudes, 3);
  latitudes = std::max(latitudes, 2);
  // The seam column is doubled (u = 0 and u = 1) so no triangle interpolates across it.
  const auto columns = static_cast<std::uint32_t>(longitudes + 1);
  mesh.Vertices.reserve(columns * static_cast<std::uint32_t>(latitudes + 1));
  mesh.Uv.reserve(mesh.Vertices.capacity());
  for (int row = 0; row <= latitudes; ++row) {
    const float v = static_cast<float>(row) / static_cast<float>(latitudes);
    // At v = 0 the ring shrinks to a point at y = -radius; at v = 0.5 it has the full radius at y
    // = 0.
    const float ring = radius * std::sin(Pi * v);
    const float y = -radius * std::cos(Pi * v);
    for (int column = 0; column <= longitudes; ++column) {
      const float u = static_cast<float>(column) / static_cast<float>(longitudes);
      const float angle = 2 * Pi * u;
      mesh.Vertices.push_back({ring * std::cos(angle), y, ring * std::sin(angle)});
      mesh.Uv.push_back({u, v});
    }
  }
  auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Swapping two corners reverses the normal and so the side that raycasts hit.
    if (facing == Facing::Inward) std::swap(b, c);
    mesh.Triangles.insert(mesh.Triangles.end(), {a, b, c});
  };
  for (int row = 0; row < latitudes; ++row) {
    for (int column = 0; column < longitudes; ++column) {
      // With 4 longitudes a row holds 5 vertices, so row 1, column 2 gives below = 7 and above =
      // 12.
      const auto below =
          static_cast<std::uint32_t>(row) * columns + static_cast<std::uint32_t>(column);
      const std::uint32_t above = below + columns;
      // At the poles one triangle of each quad has no area.
      if (row > 0) add(below, above, below + 1);
      // In the top row above and above + 1 coincide. A 4 x 2 sphere thus gets 8 triangles, not 16.
      if (row < latitudes - 1) add(below + 1, above, above + 1);
    }
  }
  return mesh;
}

}  // namespace touchline::platform
