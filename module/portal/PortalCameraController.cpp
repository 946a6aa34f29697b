/*
 * Decides the camera's side of the door from the sign of its z in the doorway's own space. The
 * trigger events only switch this test on and off through isDetected; FixedUpdate does the
 * measuring, sets both materials and updates the run-wide flag. Comparing the new side with that
 * flag before overwriting it is what turns a steady position into a single report per crossing.
 */
#include "module/portal/PortalCameraController.h"

#include "module/portal/NativeAnalytics.h"
#include "platform/json/StateWriter.h"
#include "platform/physics/BoxTriggerVolume.h"
#include "platform/physics/Collider3D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::ARPortalSubmodule {

namespace {

constexpr const char* Portal = "AR_PORTAL";
constexpr const char* MainCameraPage = "AR_PORTAL_MAIN_CAMERA_VIEW";

// Gives null when the tag finds no object or the object has no mesh renderer; SetOutside and
// SetInside then skip that material.
platform::Material* MaterialOfTagged(platform::Runtime& runtime, const char* tag) {
  platform::Object* object = runtime.FindObjectWithTag(tag);
  auto* renderer = object ? object->GetComponent<platform::MeshRenderer>() : nullptr;
  return renderer ? &renderer->GetMaterial() : nullptr;
}

}  // namespace

bool& PortalCameraController::isInside(platform::Runtime& runtime) {
  // The flag lives in the runtime's context, not in this component, so it outlasts the scene
  // object.
  return runtime.GetContext().Get<InsideFlag>().isInside;
}

void PortalCameraController::Start() {
  LookUpMaterials();
  SetOutside();
  if (auto* volume = GetComponent<platform::BoxTriggerVolume>()) {
    volume->ColliderEntered.Subscribe(*this, [this](platform::Collider3D& c) { Entered(c); });
    volume->ColliderExited.Subscribe(*this, [this](platform::Collider3D& c) { Exited(c); });
  } else {
    GetLog().Error("[PortalCameraController] the doorway has no trigger volume");
  }
}

void PortalCameraController::LookUpMaterials() {
  PortalObjMaterial = MaterialOfTagged(GetRuntime(), SkydomeTag);
  PlanePortal = MaterialOfTagged(GetRuntime(), PortalPlaneTag);
}

void PortalCameraController::SetOutside() {
  if (PortalObjMaterial) PortalObjMaterial->SetInt("_StencilComp", OutsideStencilComp);
  if (PlanePortal) PlanePortal->SetInt("_CullMode", OutsideCullMode);
}

void PortalCameraController::SetInside() {
  if (PortalObjMaterial) PortalObjMaterial->SetInt("_StencilComp", InsideStencilComp);
  if (PlanePortal) PlanePortal->SetInt("_CullMode", InsideCullMode);
}

void PortalCameraController::Entered(platform::Collider3D& collider) {
  // Other colliders may pass through the doorway without starting or stopping the test.
  if (collider.GetObject().Tag() == MainCameraTag) isDetected = true;
}

void PortalCameraController::Exited(platform::Collider3D& collider) {
  if (collider.GetObject().Tag() == MainCameraTag) isDetected = false;
}

void PortalCameraController::FixedUpdate() {
  // Away from the doorway nothing is measured, so the side decided last stands however far the
  // camera walks.
  if (!isDetected || MainCamera == nullptr) return;
  // The renderers may have been given their own copies since the start.
  LookUpMaterials();
  // Local space makes the test independent of where the door stands and how it is turned. A z of
  // -0.1 is outside, 0.1 is inside, and exactly 0 counts as inside.
  const float z = GetTransform().InverseTransformPoint(MainCamera->GetTransform().Position()).z;
  bool& inside = isInside(GetRuntime());
  auto* bridge = NativeAnalytics::Instance(GetRuntime());
  if (z < 0) {
    // Must come before the flag is cleared below; on the next step outside it is already false and
    // nothing is reported.
    if (inside && bridge)
      bridge->TrackCustomWithResource(Portal, "PORTAL_EXIT", MainCameraPage, "");
    SetOutside();
    comingFromInside = false;
    comingFromOuside = true;
    inside = false;
  } else {
    // With z going from -0.1 to 0.1, the flag is still false and comingFromOuside is true, so the
    // entry is reported; the next step at 0.1 finds the flag true. A missing bridge skips the
    // report but not the switch.
    if (!inside && comingFromOuside && bridge) {
      bridge->TrackCustomWithResource(Portal, "PORTAL_ENTER", MainCameraPage, "");
    }
    comingFromInside = true;
    comingFromOuside = false;
    inside = true;
    SetInside();
  }
}

void PortalCameraController::WriteState(platform::StateWriter& writer) const {
  writer.Field("isInside", isInside(GetRuntime()));
  writer.Field("isDetected", isDetected);
}

}  // namespace touchline::ARPortalSubmodule
