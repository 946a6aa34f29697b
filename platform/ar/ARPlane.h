#pragma once

#include <string>
#include <string_view>

#include "platform/ar/Trackable.h"
#include "platform/runtime/Component.h"

namespace touchline::platform {

// A tracked plane in the scene: its object sits at the plane's pose, and its visual (a child)
// is stretched to the plane's size.
class ARPlane : public Component {
 public:
  const std::string& TrackableId() const { return trackableId; }
  Vector2 Size() const { return size; }
  Vector3 Center() const;
  Vector3 Normal() const;

  std::string_view TypeName() const override { return "ARPlane"; }
  void WriteState(StateWriter& writer) const override;

 private:
  friend class ARPlaneManager;
  void Follow(const TrackedPlane& plane);

  std::string trackableId;
  Vector2 size;
};

}  // namespace touchline::platform
