/*
 * Turns a held pointer into a hotspot panel standing on the sky dome. Each fixed step casts a ray
 * from the pointer, checks that the dome can be seen along it, and matches the texture coordinate
 * of the hit against the configured zones. A match moves hotspotIndex, and only a change of that
 * index replaces the open panel. The settings are read through the shared Config each time, so the
 * steps do nothing until the configuration has arrived.
 */
#include "module/portal/HotspotController.h"

#include "module/portal/Config.h"
#include "module/portal/HotspotView.h"
#include "module/portal/ImageDownloader.h"
#include "module/portal/PortalCameraController.h"
#include "platform/json/StateWriter.h"
#include "platform/physics/Physics3D.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"

namespace touchline::ARPortalSubmodule {

const portal* HotspotController::Settings() const {
  const Config* config = Config::Instance(GetRuntime());
  return config && config->ConfigModel ? &config->ConfigModel->portal : nullptr;
}

void HotspotController::Start() {
  if (Config* config = Config::Instance(GetRuntime())) {
    config->ConfigReady.Subscribe(*this, [this] {
      const portal* settings = Settings();
      ImageDownloader* downloader = ImageDownloader::Instance(GetRuntime());
      if (settings == nullptr || !settings->isHotSpots || downloader == nullptr) return;
      // Ready before they are touched.
      for (const ARPortalSubmodule::hotspotComponent& hotspot : settings->hotspots) {
        if (hotspot.contentType == "image") downloader->DownloadTexture2DFromURL(hotspot.imageURL);
      }
    });
  }
}

std::optional<ARPortalSubmodule::hotspotComponent> HotspotController::GetHotspotData() const {
  const portal* settings = Settings();
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (settings == nullptr || hotspotIndex < 0 ||
      hotspotIndex >= static_cast<int>(settings->hotspots.size())) {
    return std::nullopt;
  }
  return settings->hotspots[static_cast<std::size_t>(hotspotIndex)];
}

int HotspotController::HitTest(const std::vector<ARPortalSubmodule::hotspotComponent>& hotspots,
                               float threshold, platform::Vector2 uv) {
  for (std::size_t i = 0; i < hotspots.size(); ++i) {
    const ARPortalSubmodule::hotspotComponent& h = hotspots[i];
    // Both bounds are strict: with u = 0.5 and a threshold of 0.25, 0.3 matches but 0.25 and 0.75
    // do not, and a threshold of 0 matches nothing. Where zones overlap, the earlier entry in the
    // list wins.
    if (h.u - threshold < uv.x && uv.x < h.u + threshold && h.v - threshold < uv.y &&
        uv.y < h.v + threshold) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// From outside, the dome shows only where the door's opening covers the screen.
bool HotspotController::SeesTheDome(const platform::Ray& ray) const {
  platform::Runtime& runtime = GetRuntime();
  if (PortalCameraController::isInside(runtime)) return true;
  // With an empty door mask the dome cannot be touched from outside at all.
  return doorLayerMask != 0 && runtime.GetSystem<platform::Physics3D>()
                                   .Raycast(ray, platform::Unbounded, doorLayerMask)
                                   .has_value();
}

void HotspotController::FaceCamera(platform::Object& panel) const {
  if (cam == nullptr) return;
  platform::Transform& transform = panel.GetTransform();
  transform.LookAt(cam->GetTransform().Position());
  // Upright: only its turn about the vertical axis is kept.
  const platform::Vector3 euler = transform.Rotation().EulerAngles();
  transform.SetRotation(platform::Quaternion::Euler(0, euler.y, 0));
}

// Leaves both indexes alone: when one hotspot replaces another, hotspotIndex already names the new
// one.
void HotspotController::ClosePanel() {
  if (activeHotspotComponent != nullptr) GetRuntime().Destroy(*activeHotspotComponent);
  activeHotspotComponent = nullptr;
  isHotspotActive = false;
}

void HotspotController::FixedUpdate() {
  const portal* settings = Settings();
  if (settings == nullptr || !settings->isHotSpots) return;
  platform::Runtime& runtime = GetRuntime();
  // Runs before the pointer check, so an open panel keeps turning to the camera with no finger
  // down.
  if (isHotspotActive && activeHotspotComponent != nullptr) FaceCamera(*activeHotspotComponent);
  const platform::Input& input = runtime.GetInput();
  if (!input.PointerHeld() || cam == nullptr) return;

  const platform::Ray ray = cam->ScreenPointToRay(input.PointerPosition(), runtime.GetScreen());
  if (!SeesTheDome(ray)) return;
  const auto hit =
      runtime.GetSystem<platform::Physics3D>().Raycast(ray, platform::Unbounded, DomeLayerMask);
  if (!hit || hit->HitObject == nullptr || hit->HitObject->Tag() != SkydomeTag) return;

  const int found = HitTest(settings->hotspots, settings->hotspotTreshold, hit->TextureCoord);
  if (found < 0) return;
  // From index -1, a hit on hotspot 2 gives previous -1 and current 2, so its panel opens. The
  // next step gives 2 and 2 and stops below. A touch that misses every zone returns earlier and
  // keeps the index.
  prevHotspotIndex = hotspotIndex;
  hotspotIndex = found;
  if (hotspotIndex == prevHotspotIndex) return;

  if (isHotspotActive) ClosePanel();
  // The index has already moved, so holding the finger on one hotspot logs this once, not at every
  // step.
  if (!hotspotComponent) {
    GetLog().Error("[HotspotController] no panel to open");
    return;
  }
  platform::Object* holder = parent ? &parent->GetObject() : nullptr;
  platform::Object& panel = runtime.Instantiate(hotspotComponent, holder);
  panel.GetTransform().SetPosition(hit->Point);
  FaceCamera(panel);
  if (auto* canvas = panel.GetComponentInChildren<platform::Canvas>(true))
    canvas->worldCamera = cam;

  HotspotView* view = panel.GetComponentInChildren<HotspotView>(true);
  // Reads through hotspotIndex, so it has to follow the update above.
  const std::optional<ARPortalSubmodule::hotspotComponent> data = GetHotspotData();
  if (view != nullptr && data) {
    view->SetModel(*data);
    HotspotClicked.Raise(*data);
    view->SetActive(true);
    view->Close.Subscribe(*this, [this] {
      ClosePanel();
      // Back to -1, so that touching the same hotspot again counts as a change and reopens its
      // panel.
      hotspotIndex = -1;
      prevHotspotIndex = -1;
    });
  }
  // Also set for a panel without a view, so the next hotspot touched still removes it.
  isHotspotActive = true;
  activeHotspotComponent = &panel;
}

void HotspotController::WriteState(platform::StateWriter& writer) const {
  writer.Field("isHotspotActive", isHotspotActive);
  writer.Field("hotspotIndex", hotspotIndex);
  writer.Field("prevHotspotIndex", prevHotspotIndex);
}

}  // namespace touchline::ARPortalSubmodule
