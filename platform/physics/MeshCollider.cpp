#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"

namespace touchline::platform {

namespace {

float Component(Vector3 v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Separating-axis test of a triangle against an axis-aligned box centred at the origin
// (Akenine-Möller): the box's three axes, the triangle's normal and the nine cross products
// of their edges.
bool TriangleTouchesBox(const std::array<Vector3, 3>& v, Vector3 half) {
  auto separatedOn = [&](Vector3 axis) {
    if (Vector3::Dot(axis, axis) <= 1e-20f) return false;
    const float p0 = Vector3::Dot(v[0], axis), p1 = Vector3::Dot(v[1], axis),
                p2 = Vector3::Dot(v[2], axis);
    const float reach =
        half.x * std::abs(axis.x) + half.y * std::abs(axis.y) + half.z * std::abs(axis.z);
    return std::min({p0, p1, p2}) > reach || std::max({p0, p1, p2}) < -reach;
  };
  const std::array<Vector3, 3> boxAxes{Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}};
  const std::array<Vector3, 3> edges{v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  for (int axis = 0; axis < 3; ++axis) {
    const float low =
        std::min({Component(v[0], axis), Component(v[1], axis), Component(v[2], axis)});
    const float high =
        std::max({Component(v[0], axis), Component(v[1], axis), Component(v[2], axis)});
    if (low > Component(half, axis) || high < -Component(half, axis)) return false;
  }
  if (separatedOn(Vector3::Cross(edges[0], edges[1]))) return false;
  for (const Vector3& box : boxAxes) {
    for (const Vector3& edge : edges) {
      if (separatedOn(Vector3::Cross(box, edge))) return false;
    }
  }
  return true;
}

}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> value) {
  if (value && !value->IsValid()) {
    GetLog().Error("mesh collider on '" + GetObject().Name() +
                   "': mesh has indices out of range or texture coordinates not one per vertex");
    value.reset();
  }
  mesh = std::move(value);
}

std::optional<RaycastHit> MeshCollider::Raycast(const Ray& ray, float maxDistance) const {
  if (!mesh) return std::nullopt;
  const Vector3 direction = ray.Direction.Normalized();
  if (direction.Length() == 0) return std::nullopt;
  const Matrix4x4 toWorld = GetTransform().LocalToWorld();
  const Matrix4x4 toLocal = toWorld.InverseAffine();
  // The ray parameter survives the affine map, so distances found in local space are world ones.
  const Vector3 origin = toLocal.MultiplyPoint(ray.Origin);
  const Vector3 along = toLocal.MultiplyVector(direction);
  // Faces are told apart in local space, so a mirroring scale keeps the outside the outside.

  const auto& vertices = mesh->Vertices;
  const auto& triangles = mesh->Triangles;
  float best = maxDistance;
  std::size_t bestTriangle = triangles.size();
  float bestU = 0, bestV = 0;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    // Möller-Trumbore; a positive determinant means the ray meets the front face.
    const Vector3 v0 = vertices[triangles[t]];
    const Vector3 e1 = vertices[triangles[t + 1]] - v0;
    const Vector3 e2 = vertices[triangles[t + 2]] - v0;
    const Vector3 p = Vector3::Cross(along, e2);
    const float det = Vector3::Dot(e1, p);
    if (!(det > 0)) continue;
    const float inverse = 1 / det;
    const Vector3 s = origin - v0;
    const float u = Vector3::Dot(s, p) * inverse;
    if (u < 0 || u > 1) continue;
    const Vector3 q = Vector3::Cross(s, e1);
    const float v = Vector3::Dot(along, q) * inverse;
    if (v < 0 || u + v > 1) continue;
    const float distance = Vector3::Dot(e2, q) * inverse;
    if (distance < 0 || distance > best) continue;
    best = distance;
    bestTriangle = t;
    bestU = u;
    bestV = v;
  }
  if (bestTriangle == triangles.size()) return std::nullopt;

  RaycastHit hit;
  hit.Distance = best;
  hit.Point = ray.Origin + direction * best;
  if (!mesh->Uv.empty()) {
    const auto& uv = mesh->Uv;
    hit.TextureCoord = uv[triangles[bestTriangle]] * (1 - bestU - bestV) +
                       uv[triangles[bestTriangle + 1]] * bestU +
                       uv[triangles[bestTriangle + 2]] * bestV;
  }
  hit.Collider = const_cast<MeshCollider*>(this);
  hit.HitObject = &GetObject();
  return hit;
}

bool MeshCollider::Overlaps(const OrientedBox& box) const {
  if (!mesh) return false;
  // Intersection survives affine maps, so test in the box's space, where it is axis-aligned.
  const Matrix4x4 toBox = box.ToLocal * GetTransform().LocalToWorld();
  const auto& triangles = mesh->Triangles;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    std::array<Vector3, 3> corners;
    for (std::size_t k = 0; k < 3; ++k) {
      corners[k] = toBox.MultiplyPoint(mesh->Vertices[triangles[t + k]]) - box.Center;
    }
    if (TriangleTouchesBox(corners, box.HalfSize)) return true;
  }
  return false;
}

}  // namespace touchline::platform
