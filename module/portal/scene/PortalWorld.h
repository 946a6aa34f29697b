#pragma once

namespace touchline::platform {
class ARSession;
class Camera;
class MeshRenderer;
class Object;
class Runtime;
class VideoPlayer;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {
class HotspotController;
class PortalCameraController;
class PortalController;
class Skydome;
}  // namespace touchline::ARPortalSubmodule

namespace touchline::scenes {

// Physics and render layers of the portal's world.
namespace PortalLayers {
// The room the AR tracking sees: drawn first, by a camera of its own, as a phone shows its
// camera's picture behind everything virtual.
inline constexpr int Room = 8;
// The sky dome, which the hotspot raycast looks for.
inline constexpr int Dome = 9;
// The door's opening, through which the dome is touched from outside.
inline constexpr int Door = 11;
}  // namespace PortalLayers

// The door opening: a hexagon standing on a corner, this far from its centre across and up,
// the centre this high above the floor; the fire ring reaches this far up from it.
namespace PortalShape {
inline constexpr float HalfWidth = 0.7f;
inline constexpr float HalfHeight = 1.05f;
inline constexpr float CentreHeight = 1.1f;
inline constexpr float FireReach = 1.65f;
}  // namespace PortalShape

// What the rest of the portal scene wires to the 3D world.
struct PortalWorld {
  platform::Object* arCamera = nullptr;
  platform::Camera* camera = nullptr;
  ARPortalSubmodule::PortalController* controller = nullptr;
  ARPortalSubmodule::PortalCameraController* doorway = nullptr;
  ARPortalSubmodule::HotspotController* hotspots = nullptr;
  ARPortalSubmodule::Skydome* skydome = nullptr;
  platform::MeshRenderer* doorRenderer = nullptr;
  platform::VideoPlayer* portalFire = nullptr;
  platform::Object* planelessPortal = nullptr;
  platform::Object* dome = nullptr;
  platform::Object* portalPlane = nullptr;
};

// The AR side of the portal scene: the tracked room (simulated on the desktop) with its plane
// search and raycasts, the AR camera, and the portal itself, inactive until it is placed: the
// hexagonal stone frame with the door beside it, the fire ring that plays the opening video,
// the door plane that marks the stencil, its doorway trigger, and the sky dome with its hotspot
// panels.
PortalWorld BuildPortalWorld(platform::Runtime& runtime);

}  // namespace touchline::scenes
