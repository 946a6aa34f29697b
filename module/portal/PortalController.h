#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {
class ARPlaneManager;
class ARRaycastManager;
class Object;
class Transform;
class VideoPlayer;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {

// The AR side of the portal: starts and stops the search for floor planes and tells the flow
// when planes change, places the portal in the room (in front of the user, or on the plane
// under the screen's centre) and plays its appearance: the opening video on the ring, then the
// stone frame and the sky dome seen through the door fading in over a second.
class PortalController : public platform::Component {
 public:
  static constexpr const char* Portal = "AR_PORTAL";
  static constexpr const char* MainCameraPage = "AR_PORTAL_MAIN_CAMERA_VIEW";
  // From the moment the opening video plays to the start of the fade.
  static constexpr float FadeDelay = 2.8f;
  static constexpr float FadeSeconds = 1;

  // Set in the scene.
  platform::ARPlaneManager* arPlaneManager = nullptr;
  platform::ARRaycastManager* arRaycaster = nullptr;
  platform::Object* arPortal = nullptr;
  platform::Object* portalPosition = nullptr;
  platform::Transform* hexParent = nullptr;
  // Carries the opening video's player and the renderer that shows it.
  platform::Transform* portalFire = nullptr;
  // Their renderers' own materials fade: the dome's "_Opacity", the stone's "_Color".
  platform::Transform* skyDome = nullptr;
  platform::Transform* portalStone = nullptr;
  // On every change of the tracked planes, whatever it holds.
  platform::Event<> PlaneFound;
  platform::Object* ARCamera = nullptr;
  bool IsGeneratePortal = false;
  platform::Transform* planelessProtal = nullptr;

  void StartPlaneTracking();
  void StopPlaneTracking();
  void PlacePlanelessPortal();
  // Whether the configuration gives the sky dome a size and a turn to open the portal with;
  // each that is no vector is logged. Without them the portal cannot be generated.
  bool DomePoseReadable();
  void PlacePortal();
  void AdjustScale(float factor);
  void Restart();
  void DebugReset();

  std::string_view TypeName() const override { return "ARPortalSubmodule.PortalController"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;

 private:
  void AnimateInPortal();
  void FadeInPortalStone();
  void ShowPlanes(bool shown);
  void SetFireShown(bool shown);
  void Track(std::string_view typeMinor);
  platform::VideoPlayer* FireVideo() const;

  bool videoHandlersAdded = false;
};

}  // namespace touchline::ARPortalSubmodule
