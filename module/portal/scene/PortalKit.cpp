#include "module/portal/scene/PortalKit.h"

#include "module/match/ui/FallbackPictures.h"
#include "module/portal/CustomUI.h"
#include "module/portal/ServerLoadImage.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace touchline::scenes {

using ARPortalSubmodule::ServerLoadImage;
using platform::Object;

PortalFallbacks::PortalFallbacks() {
  // The index is the device class's numeric value, so the classes must stay within 0 to 7 to match
  // the array's eight slots.
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    pictures[i] = MakeFallbackPicture(static_cast<DeviceClass>(i));
  }
}

void PortalFallbacks::GiveTo(ServerLoadImage& image) const {
  image.SetFallbacks([this](DeviceClass c) { return pictures[static_cast<std::size_t>(c)]; });
}

ServerLoadImage& MakePicture(Object& parent, std::string name, platform::Vector2 size,
                             platform::Vector2 offset, const PortalFallbacks& fallbacks) {
  Object& object = MakeElement(parent, std::move(name), size, offset);
  object.AddComponent<platform::RawImage>().SetRaycastTarget(false);
  auto& picture = object.AddComponent<ServerLoadImage>();
  fallbacks.GiveTo(picture);
  return picture;
}

// Undoes the raycast setting of MakePicture, without which the button would get no taps. Call it
// once per picture, as each call adds another Button.
platform::Button& MakeTappable(ServerLoadImage& picture) {
  if (auto* raw = picture.GetComponent<platform::RawImage>()) raw->SetRaycastTarget(true);
  return picture.GetObject().AddComponent<platform::Button>();
}

ServerLoadImage& MakeCoverPicture(Object& parent, std::string name,
                                  const PortalFallbacks& fallbacks) {
  Object& object = MakeFullScreen(parent, std::move(name));
  auto& raw = object.AddComponent<platform::RawImage>();
  auto& fitter = object.AddComponent<platform::AspectRatioFitter>();
  auto& picture = object.AddComponent<ServerLoadImage>();
  fallbacks.GiveTo(picture);
  // Set up last, since it is handed the rect, the image, the fitter and the loader made above.
  // Raycasts are left as RawImage has them; a caller that depends on them sets them itself.
  auto& cover = object.AddComponent<ARPortalSubmodule::CustomUI>();
  cover.rectTransform = object.GetComponent<platform::RectTransform>();
  cover.targetImage = &raw;
  cover.fitter = &fitter;
  cover.serverLoadedImage = &picture;
  return picture;
}

// Hidden here means transparent and deaf to taps, not inactive. Showing the panel later takes all
// three group settings, as alpha alone would leave it unresponsive.
Object& MakeScreenObject(Object& parent, std::string name, bool visible) {
  Object& object = MakeFullScreen(parent, std::move(name));
  auto& group = object.AddComponent<platform::CanvasGroup>();
  group.SetAlpha(visible ? 1 : 0);
  group.SetInteractable(visible);
  group.SetBlocksRaycasts(visible);
  return object;
}

}  // namespace touchline::scenes
