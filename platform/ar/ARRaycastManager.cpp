/*
 * Casts a screen point into the AR world and lists what it meets. Viewport points are scaled to
 * pixels and take the same path. Planes come from the session's last report, so one that was added
 * but not yet reported is not hit; feature points come from the simulated room.
 */
#include "platform/ar/ARRaycastManager.h"

#include <algorithm>
#include <cmath>

#include "platform/ar/ARSession.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {
// Feature points are only tracked this close.
constexpr float FeatureRange = 8;
}  // namespace

bool ARRaycastManager::RaycastViewport(Vector2 viewportPoint, std::vector<ARRaycastHit>& hits,
                                       TrackableType types) const {
  const Screen& screen = GetRuntime().GetScreen();
  return Raycast({viewportPoint.x * static_cast<float>(screen.width),
                  viewportPoint.y * static_cast<float>(screen.height)},
                 hits, types);
}

bool ARRaycastManager::Raycast(Vector2 screenPoint, std::vector<ARRaycastHit>& hits,
                               TrackableType types) const {
  // Cleared before the early return, so a failed cast leaves no old hits behind.
  hits.clear();
  Runtime& runtime = GetRuntime();
  const Camera* camera = arCamera ? arCamera : Camera::Main(runtime);
  const auto* session = runtime.FindSystem<ARSession>();
  if (camera == nullptr || session == nullptr) return false;
  Ray ray = camera->ScreenPointToRay(screenPoint, runtime.GetScreen());
  // With unit length, t below is a distance that compares directly with the room's hit distance.
  ray.Direction = ray.Direction.Normalized();

  if (Any(types & TrackableType::Planes)) {
    for (const auto& [id, plane] : session->Reported()) {
      const Vector3 normal = plane.pose.Up();
      const float facing = Vector3::Dot(ray.Direction, normal);
      if (std::fabs(facing) < 1e-6f) continue;
      // From 1.5 above the floor with a direction whose y is -0.6, this is -1.5 / -0.6 = 2.5.
      // Planes seen from behind count too; only a negative t, behind the origin, is dropped.
      const float t = Vector3::Dot(plane.pose.position - ray.Origin, normal) / facing;
      if (t < 0) continue;
      const Vector3 point = ray.Origin + ray.Direction * t;
      // Undoing the plane's turn lets its edges be tested along its own x and z, however it is
      // rotated.
      const Vector3 local = plane.pose.rotation.Inverse() * (point - plane.pose.position);
      const bool within =
          std::fabs(local.x) <= plane.size.x / 2 && std::fabs(local.z) <= plane.size.y / 2;
      // A plane gives at most one hit, of the narrowest requested kind that fits. A point inside
      // is still reported as PlaneWithinInfinity when that is the only kind asked for.
      TrackableType kind = TrackableType::None;
      if (within && Any(types & TrackableType::PlaneWithinPolygon)) {
        kind = TrackableType::PlaneWithinPolygon;
      } else if (within && Any(types & TrackableType::PlaneWithinBounds)) {
        kind = TrackableType::PlaneWithinBounds;
      } else if (Any(types & TrackableType::PlaneWithinInfinity)) {
        kind = TrackableType::PlaneWithinInfinity;
      }
      if (kind == TrackableType::None) continue;
      hits.push_back({{point, plane.pose.rotation}, t, kind, id});
    }
  }
  if (Any(types & TrackableType::FeaturePoint) && session->Room()) {
    if (const auto hit = session->Room()->Raycast(ray, FeatureRange)) {
      hits.push_back({{hit->point, Quaternion::Identity()},
                      hit->distance,
                      TrackableType::FeaturePoint,
                      "feature-point"});
    }
  }
  // On equal distances the stable sort keeps a plane ahead of the feature point, which was added
  // after it.
  std::stable_sort(hits.begin(), hits.end(), [](const ARRaycastHit& a, const ARRaycastHit& b) {
    return a.distance < b.distance;
  });
  return !hits.empty();
}

}  // namespace touchline::platform
