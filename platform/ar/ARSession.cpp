/*
 * Simulates plane tracking in two steps. Gaze, or a direct call, changes the current planes; Track
 * then compares them with the reported copy, returns the differences as ids and brings the copy up
 * to date. Because the two maps are separate, changes made while detection is off wait in the
 * first one until the next Track that runs.
 */
#include "platform/ar/ARSession.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace touchline::platform {

namespace {

// What a first look at a surface finds, and how far beyond the gaze a found plane reaches.
constexpr float FirstPatch = 2.0f;
constexpr float GrowMargin = 1.0f;
// A plane reports an update only once it has grown by this much.
constexpr float GrowStep = 0.25f;

// The number is the room's surface index, so the top of the first box is "surface-1".
std::string SurfaceId(int surface) {
  return surface == 0 ? "floor" : "surface-" + std::to_string(surface);
}

// Compared exactly, so even the smallest change of pose or size counts as an update.
bool SamePlane(const TrackedPlane& a, const TrackedPlane& b) {
  return a.pose.position == b.pose.position && a.pose.rotation == b.pose.rotation &&
         a.size == b.size;
}

}  // namespace

ARSession::ARSession(Runtime&) {}

Quaternion ARSession::CameraRotation() const {
  return Quaternion::Euler(pitch, yaw, 0);
}

void ARSession::SetCameraPose(Vector3 position, float yawDegrees, float pitchDegrees) {
  cameraPosition = position;
  yaw = WrapDegrees(yawDegrees);
  // Stopping short of 90 degrees keeps the view off straight up and down, where heading and roll
  // can no longer be told apart.
  pitch = std::clamp(pitchDegrees, -89.9f, 89.9f);
  CameraMoved.Raise();
}

// The id is copied first because the plane is moved into the map; an existing plane with that id
// is replaced.
void ARSession::AddPlane(TrackedPlane plane) {
  std::string id = plane.trackableId;
  planes[id] = std::move(plane);
}

bool ARSession::UpdatePlane(const TrackedPlane& plane) {
  auto found = planes.find(plane.trackableId);
  if (found == planes.end()) return false;
  found->second = plane;
  return true;
}

bool ARSession::RemovePlane(const std::string& trackableId) {
  return planes.erase(trackableId) > 0;
}

const TrackedPlane* ARSession::FindReported(const std::string& trackableId) const {
  auto found = reported.find(trackableId);
  return found == reported.end() ? nullptr : &found->second;
}

void ARSession::Gaze(double seconds) {
  if (!room) return;
  const Vector3 forward = CameraRotation() * Vector3{0, 0, 1};
  const auto hit = room->Raycast({cameraPosition, forward}, DetectionRange);
  // Box sides and walls carry -1: they block the gaze but are never found as planes.
  if (!hit || hit->surface < 0) return;
  const std::vector<SimulatedRoom::Surface> surfaces = room->Surfaces();
  const SimulatedRoom::Surface& surface = surfaces[static_cast<std::size_t>(hit->surface)];
  const std::string id = SurfaceId(hit->surface);
  // The part of the surface looked at, within its edges.
  const auto clampTo = [&surface](float x, float z, float margin) {
    const float x0 = std::max(x - margin, surface.center.x - surface.size.x / 2);
    const float x1 = std::min(x + margin, surface.center.x + surface.size.x / 2);
    const float z0 = std::max(z - margin, surface.center.z - surface.size.y / 2);
    const float z1 = std::min(z + margin, surface.center.z + surface.size.y / 2);
    return std::array<float, 4>{x0, x1, z0, z1};
  };
  auto found = planes.find(id);
  if (found == planes.end()) {
    // Time adds up over separate looks at the same surface, starting from zero; looking away does
    // not reset it.
    double& looked = gazeSeconds[hit->surface];
    looked += seconds;
    if (looked < SecondsToDetect) return;
    // On the 14 by 14 floor, a gaze at (6.5, 0) gives x from 5.5 to 7 and z from -1 to 1: a 1.5 by
    // 2 patch centred at (6.25, 0).
    const auto [x0, x1, z0, z1] = clampTo(hit->point.x, hit->point.z, FirstPatch / 2);
    AddPlane({id, {{(x0 + x1) / 2, surface.center.y, (z0 + z1) / 2}, {}}, {x1 - x0, z1 - z0}});
    return;
  }
  // Looking further along a found surface extends it.
  TrackedPlane& plane = found->second;
  const Vector3 c = plane.pose.position;
  float x0 = c.x - plane.size.x / 2, x1 = c.x + plane.size.x / 2;
  float z0 = c.z - plane.size.y / 2, z1 = c.z + plane.size.y / 2;
  const auto [gx0, gx1, gz0, gz1] = clampTo(hit->point.x, hit->point.z, GrowMargin);
  const float nx0 = std::min(x0, gx0), nx1 = std::max(x1, gx1);
  const float nz0 = std::min(z0, gz0), nz1 = std::max(z1, gz1);
  // Growth is summed over the four edges. A patch reaching from -1 to 1 and looked at from x = 0.2
  // would gain 0.2 and stays; at 0.3 it gains 0.3, becoming 2.3 wide with its centre at 0.15.
  if ((x0 - nx0) + (nx1 - x1) + (z0 - nz0) + (nz1 - z1) < GrowStep) return;
  plane.pose.position = {(nx0 + nx1) / 2, c.y, (nz0 + nz1) / 2};
  plane.size = {nx1 - nx0, nz1 - nz0};
}

ARSession::Changes ARSession::Track(double seconds) {
  Changes changes;
  if (!detecting) return changes;
  Gaze(seconds);
  // Removals are found by id alone, so a plane removed and added again between two calls shows up
  // as an update, or not at all if it is unchanged.
  for (auto it = reported.begin(); it != reported.end();) {
    if (!planes.contains(it->first)) {
      changes.removed.push_back(it->first);
      it = reported.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [id, plane] : planes) {
    auto known = reported.find(id);
    if (known == reported.end()) {
      changes.added.push_back(id);
      reported.emplace(id, plane);
    } else if (!SamePlane(known->second, plane)) {
      changes.updated.push_back(id);
      known->second = plane;
    }
  }
  return changes;
}

}  // namespace touchline::platform
