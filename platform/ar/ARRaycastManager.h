#pragma once

#include <string_view>
#include <vector>

#include "platform/ar/Trackable.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace touchline::platform {

class Camera;

// Raycasts from a point of the screen along the AR camera's view against what the tracking
// reports: the planes as found (within their outline and bounds, or on their infinite
// extension) and, in the simulated room, the feature points on every surface of the room.
class ARRaycastManager : public Component {
 public:
  // The AR camera; null: the main camera.
  Camera* arCamera = nullptr;

  // Fills `hits` with every hit of a kind in `types`, nearest first; false when there is none.
  bool Raycast(Vector2 screenPoint, std::vector<ARRaycastHit>& hits,
               TrackableType types = TrackableType::All) const;
  // The same from a viewport point ((0, 0) lower left, (1, 1) upper right).
  bool RaycastViewport(Vector2 viewportPoint, std::vector<ARRaycastHit>& hits,
                       TrackableType types = TrackableType::All) const;

  std::string_view TypeName() const override { return "ARRaycastManager"; }
};

}  // namespace touchline::platform
