#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {

class ARPlane;
class Object;
class Runtime;

struct ARPlanesChangedEventArgs {
  std::vector<ARPlane*> added;
  std::vector<ARPlane*> updated;
  std::vector<ARPlane*> removed;
};

// Plane detection in the scene: while its subsystem runs, the session's planes appear as
// objects under this one (each with an ARPlane and a visual made by `planePrefab`), follow the
// session's changes, and every change is raised as planesChanged. Removed planes are still
// there during the raise and go at the end of the frame.
class ARPlaneManager : public Component {
 public:
  // Builds a plane's visual: a unit square in the x-z plane, stretched to the plane's size.
  // The default is a translucent white grid.
  std::function<Object&(Runtime&, Object& parent)> planePrefab;

  Event<const ARPlanesChangedEventArgs&> planesChanged;

  void StartSubsystem();
  void StopSubsystem();
  bool SubsystemRunning() const;

  // The planes found so far, in the order they appeared.
  const std::vector<ARPlane*>& trackables() const { return planes; }
  ARPlane* GetPlane(std::string_view trackableId) const;

  std::string_view TypeName() const override { return "ARPlaneManager"; }
  void WriteState(StateWriter& writer) const override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  ARPlane& Make(const std::string& trackableId);

  std::vector<ARPlane*> planes;
  ARPlanesChangedEventArgs changed;
};

// The default plane visual.
Object& MakePlaneVisual(Runtime& runtime, Object& parent);

}  // namespace touchline::platform
