/*
 * Places the portal in the room and plays its opening: a fire video, then a fade-in of stone and
 * dome. PlacePortal puts arPortal on the nearest surface at the centre of the view, while
 * PlacePlanelessPortal needs no surface and starts the opening itself. The opening runs through
 * callbacks: Prepare leads to prepareCompleted, which plays the video and, after FadeDelay, calls
 * FadeInPortalStone. The video gets its URL when ConfigReady is raised, so that has to happen
 * before the opening.
 */
#include "module/portal/PortalController.h"

#include <algorithm>
#include <vector>

#include "module/portal/Config.h"
#include "module/portal/NativeAnalytics.h"
#include "module/portal/VectorString.h"
#include "platform/ar/ARPlane.h"
#include "platform/ar/ARPlaneManager.h"
#include "platform/ar/ARRaycastManager.h"
#include "platform/json/StateWriter.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/TweenSystem.h"

namespace touchline::ARPortalSubmodule {

namespace {

// Gives null for an unset transform or one without a renderer, so each caller can skip that part
// of the effect.
platform::Material* OwnMaterial(platform::Transform* transform) {
  if (transform == nullptr) return nullptr;
  auto* renderer = transform->GetObject().GetComponent<platform::MeshRenderer>();
  return renderer ? &renderer->GetMaterial() : nullptr;
}

}  // namespace

void PortalController::Start() {
  if (Config* config = Config::Instance(GetRuntime())) {
    config->ConfigReady.Subscribe(*this, [this] {
      // Looked up again when the event arrives instead of capturing the pointer from Start. A
      // configuration without portalAnim sets an empty URL.
      const Config* ready = Config::Instance(GetRuntime());
      platform::VideoPlayer* video = FireVideo();
      if (ready && ready->ConfigModel && video) {
        video->SetUrl(ready->ConfigModel->portal.portalAnim.value_or(""));
      }
    });
  }
  if (arPlaneManager != nullptr) {
    // The event's content is ignored, so any change of the planes raises PlaneFound, not just the
    // first discovery.
    arPlaneManager->planesChanged.Subscribe(
        *this, [this](const platform::ARPlanesChangedEventArgs&) { PlaneFound.Raise(); });
  }
}

platform::VideoPlayer* PortalController::FireVideo() const {
  return portalFire ? portalFire->GetObject().GetComponent<platform::VideoPlayer>() : nullptr;
}

void PortalController::Track(std::string_view typeMinor) {
  if (auto* bridge = NativeAnalytics::Instance(GetRuntime())) {
    bridge->TrackCustomWithResource(Portal, typeMinor, MainCameraPage, "");
  }
}

// Reaches only the planes known at this moment; one found later is not touched until the next
// call.
void PortalController::ShowPlanes(bool shown) {
  if (arPlaneManager == nullptr) return;
  for (platform::ARPlane* plane : arPlaneManager->trackables()) plane->GetObject().SetActive(shown);
}

void PortalController::StartPlaneTracking() {
  Track("SCANNING_SURFACE");
  Restart();
}

// Resumes scanning without reporting it; StartPlaneTracking is the same with the SCANNING_SURFACE
// event in front.
void PortalController::Restart() {
  if (arPlaneManager != nullptr) arPlaneManager->StartSubsystem();
  ShowPlanes(true);
}

void PortalController::StopPlaneTracking() {
  Track("SCAN_SUCCEEDED");
  ShowPlanes(false);
  Track("GENERATE_PORTAL_PROMPT");
  if (arPlaneManager != nullptr) arPlaneManager->StopSubsystem();
}

void PortalController::PlacePlanelessPortal() {
  if (planelessProtal == nullptr || ARCamera == nullptr) {
    GetLog().Error("[PortalController] the plane-less portal or the AR camera is missing");
    return;
  }
  const platform::Transform& camera = ARCamera->GetTransform();
  const platform::Vector3 at =
      portalPosition ? portalPosition->GetTransform().Position() : camera.Position();
  // Height is fixed at 0 whatever the source: a camera at (1, 1.4, 2) puts the portal at (1, 0,
  // 2).
  planelessProtal->SetPosition({at.x, 0, at.z});
  // Only the camera's heading: its tilt and roll are dropped from the turn.
  const platform::Quaternion view = camera.Rotation();
  // Dropping x and z shortens the quaternion, hence the normalizing: (0.1, 0.7, 0.1, 0.7) becomes
  // about (0, 0.707, 0, 0.707), a turn of 90 degrees about the vertical.
  planelessProtal->SetRotation(platform::Quaternion{0, view.y, 0, view.w}.Normalized());
  if (hexParent != nullptr) {
    // Forward runs from the camera to the object, so its +z side points away from the viewer.
    hexParent->SetRotation(
        platform::Quaternion::LookRotation(hexParent->Position() - camera.Position(), {0, 1, 0}));
  }
  planelessProtal->GetObject().SetActive(true);

  const Config* config = Config::Instance(GetRuntime());
  if (skyDome != nullptr && config != nullptr && config->ConfigModel) {
    const portal& settings = config->ConfigModel->portal;
    const auto scale = ReadVectorString(settings.skydomeScale, "skydomeScale", GetLog());
    // Leaves before AnimateInPortal, with the portal object already active; DomePoseReadable can
    // tell beforehand whether both strings will pass.
    if (!scale) return;
    skyDome->SetLocalScale(*scale);
    const auto turn = ReadVectorString(settings.skydomeRotation, "skydomeRotation", GetLog());
    if (!turn) return;
    skyDome->SetLocalEulerAngles(*turn);
  }
  AnimateInPortal();
}

// A trial run of the dome settings that changes nothing in the scene. Both strings are read before
// the results are combined, so an unreadable scale does not keep the rotation from being checked
// too.
bool PortalController::DomePoseReadable() {
  const Config* config = Config::Instance(GetRuntime());
  if (config == nullptr || !config->ConfigModel) return true;  // no dome to size
  const portal& settings = config->ConfigModel->portal;
  const bool scale = ReadVectorString(settings.skydomeScale, "skydomeScale", GetLog()).has_value();
  const bool turn =
      ReadVectorString(settings.skydomeRotation, "skydomeRotation", GetLog()).has_value();
  return scale && turn;
}

void PortalController::PlacePortal() {
  if (arRaycaster == nullptr || arPortal == nullptr) return;
  std::vector<platform::ARRaycastHit> hits;
  if (!arRaycaster->RaycastViewport({0.5f, 0.5f}, hits, platform::TrackableType::All)) return;
  const auto nearest = std::min_element(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    return a.distance < b.distance;
  });
  // Cleared only after a hit; a miss leaves the flag and the portal as they were.
  IsGeneratePortal = false;
  platform::Transform& portal = arPortal->GetTransform();
  portal.SetPosition(nearest->pose.position);
  portal.SetRotation(nearest->pose.rotation);
  // Its up axis becomes the plane's: the shortest turn from where it points now.
  portal.SetRotation(platform::Quaternion::FromToRotation(portal.Up(), nearest->pose.Up()) *
                     portal.Rotation());
  if (ARCamera != nullptr) {
    const platform::Vector3 eye = ARCamera->GetTransform().Position();
    // The target takes the hit's height, so on a level plane the portal turns to the viewer
    // without tilting: an eye at (1, 1.6, 2) and a hit at height 0.2 give (1, 0.2, 2).
    portal.LookAt({eye.x, nearest->pose.position.y, eye.z}, portal.Up());
  }
  arPortal->SetActive(true);
}

// The amount is added to each axis, not multiplied: 0.1 turns (1, 1, 1) into (1.1, 1.1, 1.1), and
// a negative value shrinks the portal.
void PortalController::AdjustScale(float factor) {
  if (arPortal == nullptr) return;
  platform::Transform& portal = arPortal->GetTransform();
  const platform::Vector3 s = portal.LocalScale();
  portal.SetLocalScale({s.x + factor, s.y + factor, s.z + factor});
}

// Replays the opening. Stone and dome are made transparent first because the fade sets them only
// after FadeDelay; until then they would still show from the earlier run.
void PortalController::DebugReset() {
  if (platform::Material* stone = OwnMaterial(portalStone)) {
    stone->SetColor(platform::MaterialProperty::Color, {1, 1, 1, 0});
  }
  if (platform::Material* dome = OwnMaterial(skyDome)) {
    dome->SetFloat(platform::MaterialProperty::Opacity, 0);
  }
  AnimateInPortal();
}

void PortalController::SetFireShown(bool shown) {
  if (portalFire == nullptr) return;
  // Switches the renderer only: the same object carries the video player, which has to keep
  // working while the fire is hidden.
  if (auto* renderer = portalFire->GetObject().GetComponent<platform::MeshRenderer>()) {
    renderer->SetEnabled(shown);
  }
}

void PortalController::AnimateInPortal() {
  platform::VideoPlayer* video = FireVideo();
  if (video == nullptr) {
    GetLog().Error("[PortalController] the portal fire has no video player");
    return;
  }
  // Subscribed once: a replay would otherwise run every earlier run's handlers too, fading and
  // reporting the portal once more each time.
  if (!videoHandlersAdded) {
    videoHandlersAdded = true;
    video->prepareCompleted.Subscribe(*this, [this](platform::VideoPlayer& player) {
      player.Play();
      auto& tweens = GetRuntime().GetSystem<platform::TweenSystem>();
      tweens.Timer(0, *this).OnComplete([this] { SetFireShown(true); });
      // A dummy value, read by nothing: only its end matters.
      tweens
          .Value(
              0, 4, FadeDelay, [](float) {}, *this)
          .OnComplete([this] { FadeInPortalStone(); });
    });
    // One pass is enough: at its end the player is stopped and the fire hidden, while the stone
    // and dome keep their own fade.
    video->loopPointReached.Subscribe(*this, [this](platform::VideoPlayer& player) {
      player.Stop();
      SetFireShown(false);
    });
  }
  // Comes after the subscriptions, so that the first completion finds its handler. A replay needs
  // only this call.
  video->Prepare();
}

void PortalController::FadeInPortalStone() {
  platform::Material* stone = OwnMaterial(portalStone);
  platform::Material* dome = OwnMaterial(skyDome);
  // One value drives both materials: at 0.25 the stone's alpha and the dome's opacity are both
  // 0.25. A missing material is skipped at each step.
  GetRuntime().GetSystem<platform::TweenSystem>().Value(
      0, 1, FadeSeconds,
      [stone, dome](float a) {
        if (stone) stone->SetColor(platform::MaterialProperty::Color, {1, 1, 1, a});
        if (dome) dome->SetFloat(platform::MaterialProperty::Opacity, a);
      },
      *this);
  // Reported as the fade begins, not when it ends.
  Track("PORTAL_GENERATED");
}

void PortalController::WriteState(platform::StateWriter& writer) const {
  writer.Field("IsGeneratePortal", IsGeneratePortal);
  // Without a fire video the field is left out rather than written empty.
  if (const platform::VideoPlayer* video = FireVideo()) {
    writer.Field("portalFireUrl", video->Url());
  }
}

}  // namespace touchline::ARPortalSubmodule
