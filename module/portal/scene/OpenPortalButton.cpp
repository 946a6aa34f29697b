/*
 * Builds a three-part push button and, on a separate object, the component that shows it and
 * listens for taps. The button starts inactive; the first plane the controller reports puts it on
 * the floor near the camera and activates it. From then on each frame looks for a new press, lets
 * the UI claim it first, then casts a ray against the button's layer and passes a hit to the
 * mediator once. The two flags, placed and pressed, keep each of these steps from happening twice.
 */
#include "module/portal/scene/OpenPortalButton.h"

#include <memory>
#include <string>

#include "module/common/Look.h"
#include "module/portal/PortalController.h"
#include "module/portal/PortalMediator.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/UiSystem.h"

namespace touchline::scenes {

using platform::Object;
using platform::Vector3;

namespace {

// Its own layer, so that a tap's ray looks for nothing else.
constexpr int ButtonLayer = 10;
// Where it appears from the user: ahead and to the right, on the floor.
constexpr float Ahead = 1.2f;
constexpr float Aside = 0.35f;
constexpr float CapRestY = 0.16f;

// Shows the button on the first floor found, takes taps on it, and removes it once the portal
// is there however it was opened.
class OpenPortalPress : public platform::Component {
 public:
  ARPortalSubmodule::PortalMediator* mediator = nullptr;
  ARPortalSubmodule::PortalController* controller = nullptr;
  platform::Camera* camera = nullptr;
  Object* button = nullptr;

  std::string_view TypeName() const override { return "OpenPortalPress"; }
  void WriteState(platform::StateWriter&) const override {}

 protected:
  void Start() override {
    // Without a controller nothing subscribes, so the button is never placed and Update leaves
    // early as well.
    if (controller == nullptr) return;
    controller->PlaneFound.Subscribe(*this, [this] { OnPlaneFound(); });
  }

  void Update() override {
    if (button == nullptr || !button->ActiveSelf() || controller == nullptr) return;
    // Hides the button only when the portal came about some other way. After a tap, pressed turns
    // this branch off, and this component no longer changes the button.
    if (controller->IsGeneratePortal && !pressed) {
      button->SetActive(false);
      return;
    }
    const platform::Input& input = GetRuntime().GetInput();
    // The cheap checks come before both raycasts, so a frame without a new press costs almost
    // nothing.
    if (pressed || !input.PointerPressedThisFrame() || camera == nullptr) return;
    // A panel's button over it takes the tap.
    if (GetRuntime().GetSystem<platform::UiSystem>().RaycastAt(input.PointerPosition()) !=
        nullptr) {
      return;
    }
    const platform::Ray ray =
        camera->ScreenPointToRay(input.PointerPosition(), GetRuntime().GetScreen());
    // The mask has only bit 10 set (1u << 10 = 1024), so other layers can neither block the ray
    // nor be hit.
    const auto hit = GetRuntime().GetSystem<platform::Physics3D>().Raycast(ray, platform::Unbounded,
                                                                           1u << ButtonLayer);
    if (!hit || hit->HitObject == nullptr ||
        (hit->HitObject != button && !hit->HitObject->IsChildOf(*button))) {
      return;
    }
    // Set before the call, so that one tap is all the mediator ever gets from here, even if the
    // call leads back into this code.
    pressed = true;
    mediator->OnOpenPortalButtonClick();
  }

 private:
  void OnPlaneFound() {
    // A return here leaves placed false, so a later plane gets another try; once placed, further
    // planes do not move the button.
    if (button == nullptr || placed || controller->IsGeneratePortal || camera == nullptr) return;
    placed = true;
    const platform::Transform& eye = camera->GetTransform();
    Vector3 forward = eye.Forward();
    forward.y = 0;
    // Flattening leaves almost no length when the gaze is vertical. The eye's up vector is then
    // close to horizontal and gives a heading that can be normalized.
    if (forward.Length() < 1e-4f) forward = eye.Up();  // looking straight down
    forward.y = 0;
    forward = forward.Normalized();
    // A quarter turn on the floor: forward (0, 0, 1) gives right (1, 0, 0). With the eye at (0,
    // 1.5, 0) the button lands at (0.35, 0, 1.2), as the eye's height is dropped below.
    const Vector3 right{forward.z, 0, -forward.x};
    const Vector3 at = eye.Position() + forward * Ahead + right * Aside;
    button->GetTransform().SetPosition({at.x, 0, at.z});
    // Turned against the gaze, so that its front faces back to the user.
    button->GetTransform().SetRotation(platform::Quaternion::LookRotation(-forward));
    button->SetActive(true);
  }

  bool placed = false;
  bool pressed = false;
};

platform::MeshRenderer& AddPart(Object& parent, std::string name, float radius, float height,
                                float y, platform::Color colour) {
  Object& part = parent.GetRuntime().CreateObject(std::move(name), &parent);
  part.SetLayer(ButtonLayer);
  part.GetTransform().SetLocalPosition({0, y, 0});
  auto& renderer = part.AddComponent<platform::MeshRenderer>();
  renderer.SetMesh(
      std::make_shared<const platform::Mesh>(platform::MeshShapes::Cylinder(radius, height, 48)));
  auto material = std::make_shared<platform::Material>(std::string(platform::ShaderName::Lit));
  // Reads the name from the part, because the parameter was moved from when the object was
  // created.
  material->name = "OpenPortalButton" + part.Name();
  material->SetColor(colour);
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

}  // namespace

Object& BuildOpenPortalButton(platform::Runtime& runtime,
                              ARPortalSubmodule::PortalMediator& mediator,
                              ARPortalSubmodule::PortalController& controller,
                              platform::Camera& camera) {
  Object& button = runtime.CreateObject("OpenPortalButton");
  button.SetLayer(ButtonLayer);
  AddPart(button, "Base", 0.2f, 0.1f, 0.05f, Look::Navy);
  AddPart(button, "Ring", 0.15f, 0.02f, 0.11f, Look::White);
  AddPart(button, "Cap", 0.12f, 0.06f, CapRestY, Look::Gold);
  // One sphere on the root serves all three parts. Its radius of 0.22 is a little more than the
  // base's 0.2, so a tap just off the edge still counts.
  auto& target = button.AddComponent<platform::SphereCollider>();
  target.SetCenter({0, 0.1f, 0});
  target.SetRadius(0.22f);
  button.SetActive(false);

  auto& press = runtime.CreateObject("OpenPortalPress").AddComponent<OpenPortalPress>();
  // These fields must be set before Start runs, since it subscribes only if it finds the
  // controller.
  press.mediator = &mediator;
  press.controller = &controller;
  press.camera = &camera;
  press.button = &button;
  mediator.openPortalButton = &button;
  return button;
}

}  // namespace touchline::scenes
