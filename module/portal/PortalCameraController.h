#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {
class BoxTriggerVolume;
class Collider3D;
class Material;
class Object;
class Runtime;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {

// Tells on which side of the door the camera is while it passes through the doorway (its
// object's trigger volume; local +z points into the portal world) and switches the dome's
// stencil test and the door plane's culling: outside, the dome shows only through the door;
// inside, it shows all around and the door shows the room. Each crossing is reported once.
class PortalCameraController : public platform::Component {
 public:
  static constexpr const char* SkydomeTag = "skydome";
  static constexpr const char* PortalPlaneTag = "portalplane";
  static constexpr const char* MainCameraTag = "MainCamera";
  // Dome "_StencilComp" and plane "_CullMode" on each side.
  static constexpr int OutsideStencilComp = 3;  // equal
  static constexpr int OutsideCullMode = 2;     // back faces culled
  static constexpr int InsideStencilComp = 6;   // not equal
  static constexpr int InsideCullMode = 1;      // front faces culled

  // Set in the scene.
  platform::Object* MainCamera = nullptr;
  platform::Object* PortalObject = nullptr;
  platform::Material* PortalObjMaterial = nullptr;
  platform::Material* PlanePortal = nullptr;
  // The last decisions of this controller.
  bool comingFromInside = false;
  bool comingFromOuside = true;
  bool isDetected = false;

  // Whether the camera is in the portal world: one flag for the whole run, kept from one
  // portal start to the next.
  static bool& isInside(platform::Runtime& runtime);

  std::string_view TypeName() const override { return "ARPortalSubmodule.PortalCameraController"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  struct InsideFlag {
    bool isInside = false;
  };

  void LookUpMaterials();
  void SetOutside();
  void SetInside();
  void Entered(platform::Collider3D& collider);
  void Exited(platform::Collider3D& collider);
};

}  // namespace touchline::ARPortalSubmodule
