#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace touchline::platform::MeshShapes {

namespace {

// A parallelogram from `origin` along `a` and `b`; its front faces the side a x b points to.
// Seen from the front, b runs to the right and a upwards, so u follows b and v follows a and a
// picture on it reads the right way round.
void AddQuad(Mesh& mesh, Vector3 origin, Vector3 a, Vector3 b) {
  const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
  mesh.Vertices.insert(mesh.Vertices.end(), {origin, origin + a, origin + a + b, origin + b});
  mesh.Uv.insert(mesh.Uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh.Triangles.insert(mesh.Triangles.end(),
                        {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace

Mesh Box(Vector3 size) {
  Mesh mesh;
  const Vector3 half = size / 2;
  const Vector3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
  // Each face as (corner, a, b) with a x b pointing out of the box.
  AddQuad(mesh, {half.x, -half.y, -half.z}, y, z);
  AddQuad(mesh, {-half.x, -half.y, -half.z}, z, y);
  AddQuad(mesh, {-half.x, half.y, -half.z}, z, x);
  AddQuad(mesh, {-half.x, -half.y, -half.z}, x, z);
  AddQuad(mesh, {-half.x, -half.y, half.z}, x, y);
  AddQuad(mesh, {-half.x, -half.y, -half.z}, y, x);
  return mesh;
}

Mesh Cylinder(float radius, float height, int segments) {
  Mesh mesh;
  segments = std::max(segments, 3);
  const float top = height / 2;
  const auto ring = [&](int i, float y) {
    const float angle = 2 * Pi * static_cast<float>(i) / static_cast<float>(segments);
    return Vector3{radius * std::cos(angle), y, radius * std::sin(angle)};
  };
  for (int i = 0; i < segments; ++i) {
    const Vector3 from = ring(i, -top);
    AddQuad(mesh, from, {0, height, 0}, ring(i + 1, -top) - from);
  }
  // The caps as fans around their centres.
  const float uvScale = radius != 0 ? 0.5f / radius : 0;
  for (float y : {top, -top}) {
    const auto centre = static_cast<std::uint32_t>(mesh.Vertices.size());
    mesh.Vertices.push_back({0, y, 0});
    mesh.Uv.push_back({0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const Vector3 point = ring(i, y);
      mesh.Vertices.push_back(point);
      mesh.Uv.push_back({0.5f + point.x * uvScale, 0.5f + point.z * uvScale});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      const std::uint32_t here = centre + 1 + i;
      if (y > 0) {
        mesh.Triangles.insert(mesh.Triangles.end(), {centre, here + 1, here});
      } else {
        mesh.Triangles.insert(mesh.Triangles.end(), {centre, here, here + 1});
      }
    }
  }
  return mesh;
}

Mesh Plane(float width, float depth) {
  Mesh mesh;
  AddQuad(mesh, {-width / 2, 0, -depth / 2}, {0, 0, depth}, {width, 0, 0});
  return mesh;
}

Mesh Quad(float width, float height) {
  Mesh mesh;
  AddQuad(mesh, {-width / 2, -height / 2, 0}, {0, height, 0}, {width, 0, 0});
  return mesh;
}

Mesh Ring(float inner, float outer, int segments) {
  Mesh mesh;
  segments = std::max(segments, 3);
  const float uvScale = outer != 0 ? 0.5f / outer : 0;
  const auto point = [&](int i, float radius) {
    const float angle = 2 * Pi * static_cast<float>(i) / static_cast<float>(segments);
    return Vector3{radius * std::cos(angle), radius * std::sin(angle), 0};
  };
  for (int i = 0; i <= segments; ++i) {
    for (float radius : {inner, outer}) {
      const Vector3 p = point(i, radius);
      mesh.Vertices.push_back(p);
      mesh.Uv.push_back({0.5f + p.x * uvScale, 0.5f + p.y * uvScale});
    }
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    const std::uint32_t in = 2 * i, out = 2 * i + 1, nextIn = 2 * i + 2, nextOut = 2 * i + 3;
    mesh.Triangles.insert(mesh.Triangles.end(), {in, nextIn, out, out, nextIn, nextOut});
  }
  return mesh;
}

}  // namespace touchline::platform::MeshShapes
