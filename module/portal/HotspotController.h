#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "module/portal/ConfigModel.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {
class Camera;
class Object;
class Runtime;
class Transform;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {

class HotspotView;

// The hotspots of the sky dome: while the finger is down it looks where it touches the dome
// (physics layer 9), finds the first configured hotspot whose square zone around (u, v) holds
// that point of the dome's texture, and opens that hotspot's panel there, facing the camera.
// One panel is open at most; a held finger does not reopen the panel it just opened. The dome
// is touched only where it is seen: anywhere from inside the portal world, and from outside
// only through the open door.
class HotspotController : public platform::Component {
 public:
  static constexpr int DomeLayer = 9;
  static constexpr platform::LayerMask DomeLayerMask = 1u << DomeLayer;
  static constexpr const char* SkydomeTag = "skydome";

  // Set in the scene.
  platform::Camera* cam = nullptr;
  platform::Transform* parent = nullptr;
  // The layers of the door's opening, which carries a collider while the portal stands.
  platform::LayerMask doorLayerMask = 0;
  // Makes a copy of the panel: a world-space canvas with a HotspotView.
  std::function<platform::Object&(platform::Runtime&)> hotspotComponent;
  platform::Object* activeHotspotComponent = nullptr;
  bool isHotspotActive = false;
  int hotspotIndex = -1;
  int prevHotspotIndex = -1;
  // Each time a panel opens, with the hotspot it shows.
  platform::Event<const ARPortalSubmodule::hotspotComponent&> HotspotClicked;

  // The configured hotspot at hotspotIndex; none when it is -1.
  std::optional<ARPortalSubmodule::hotspotComponent> GetHotspotData() const;
  // The first hotspot (in list order) whose zone of half-width `threshold` holds (u, v), or -1.
  static int HitTest(const std::vector<ARPortalSubmodule::hotspotComponent>& hotspots,
                     float threshold, platform::Vector2 uv);

  std::string_view TypeName() const override { return "ARPortalSubmodule.HotspotController"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  const portal* Settings() const;
  bool SeesTheDome(const platform::Ray& ray) const;
  void FaceCamera(platform::Object& panel) const;
  void ClosePanel();
};

}  // namespace touchline::ARPortalSubmodule
