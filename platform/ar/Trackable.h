#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Math.h"

namespace touchline::platform {

// Kinds of thing a raycast can hit, as flags.
enum class TrackableType : std::uint32_t {
  None = 0,
  // Within a plane's outline, within its bounding rectangle, anywhere on its infinite extension,
  // and on a plane the tracking only estimates.
  PlaneWithinPolygon = 1u << 0,
  PlaneWithinBounds = 1u << 1,
  PlaneWithinInfinity = 1u << 2,
  PlaneEstimated = 1u << 3,
  Planes = 0xFu,
  FeaturePoint = 1u << 4,
  Image = 1u << 5,
  Face = 1u << 6,
  All = 0x7Fu,
};

constexpr TrackableType operator|(TrackableType a, TrackableType b) {
  return static_cast<TrackableType>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr TrackableType operator&(TrackableType a, TrackableType b) {
  return static_cast<TrackableType>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool Any(TrackableType flags) {
  return flags != TrackableType::None;
}

// A position with a turn; a plane's pose has its normal along the turned +y axis.
struct Pose {
  Vector3 position;
  Quaternion rotation;

  Vector3 Up() const { return rotation * Vector3{0, 1, 0}; }
  Vector3 Forward() const { return rotation * Vector3{0, 0, 1}; }
  Vector3 Right() const { return rotation * Vector3{1, 0, 0}; }
};

// A surface the tracking found: a rectangle of `size` (x along the pose's right, y along its
// forward) around the pose.
struct TrackedPlane {
  std::string trackableId;
  Pose pose;
  Vector2 size;
};

// Where a raycast met something tracked, nearest first in a hit list.
struct ARRaycastHit {
  Pose pose;
  float distance = 0;
  TrackableType hitType = TrackableType::None;
  std::string trackableId;
};

}  // namespace touchline::platform
