/*
 * Fills and shows a hotspot's panel, choosing picture, video or web page by the model's
 * contentType string. SetModel has to come before SetActive(true): it keeps the model and loads
 * the content, and SetActive reads the kept model to decide which element to show. Meanwhile each
 * fixed step copies the dome's stencil comparison onto the graphics collected in Start. If the
 * panel opens under a held pointer, SetActive turns its raycasts off and Update restores them
 * after the release.
 */
#include "module/portal/HotspotView.h"

#include "module/portal/NativeAnalytics.h"
#include "module/portal/ServerLoadImage.h"
#include "module/portal/VectorString.h"
#include "platform/device/LinkOpener.h"
#include "platform/json/StateWriter.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RawImage.h"

namespace touchline::ARPortalSubmodule {

namespace {
constexpr const char* StencilComp = "_StencilComp";

void SetShown(platform::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void HotspotView::Start() {
  platform::Object* dome = GetRuntime().FindObjectWithTag("skydome");
  auto* renderer = dome ? dome->GetComponent<platform::MeshRenderer>() : nullptr;
  // Stays null without a tagged dome or its renderer; MaskLikeTheDome then does nothing and the
  // graphics keep their own comparison.
  PortalObjMaterial = renderer ? &renderer->GetMaterial() : nullptr;
  GetObject().GetComponentsInChildren(masked, true);
  // The masking loop sets a value on each graphic's material without a check, so those without one
  // must go. The list is built only here: elements added later are not masked.
  std::erase_if(masked, [](const platform::Graphic* g) { return g->SharedMaterial() == nullptr; });
  MaskLikeTheDome();
}

platform::Material* HotspotView::PictureMaterial() const {
  auto* raw = image ? image->GetComponent<platform::RawImage>() : nullptr;
  return raw ? &raw->GetMaterial() : nullptr;
}

platform::Material* HotspotView::VideoMaterial() const {
  auto* raw = videoPlayer ? videoPlayer->GetComponent<platform::RawImage>() : nullptr;
  return raw ? &raw->GetMaterial() : nullptr;
}

void HotspotView::Track(std::string_view typeMajor, std::string_view typeMinor,
                        std::string_view resourceMajor, std::string_view resourceMinor) {
  if (auto* bridge = NativeAnalytics::Instance(GetRuntime())) {
    bridge->TrackCustomWithResource(typeMajor, typeMinor, resourceMajor, resourceMinor);
  }
}

void HotspotView::SetModel(const hotspotComponent& model) {
  currentModel = model;
  // A model without a scale keeps the present one. An unreadable scale ends the call before any
  // content is loaded, tracked or opened.
  if (model.scale) {
    const auto scale = ReadVectorString(*model.scale, "scale", GetLog());
    if (!scale) return;
    GetTransform().SetLocalScale(*scale);
  }
  if (model.contentType == "image") {
    if (image == nullptr) return;
    image->ImageURL(model.imageURL);
    hotspotMat = PictureMaterial();
    if (auto* button = image->GetComponent<platform::Button>()) {
      if (!model.websiteURL) button->SetInteractable(false);
      // Reads currentModel at the moment of the tap, so the page is that of the latest model, not
      // of the one passed here.
      button->Clicked.Subscribe(*this, [this] {
        const std::string page = currentModel.websiteURL.value_or("");
        Track("V", "", "AR_PORTAL_IMAGE", page);
        platform::OpenUrl(GetRuntime(), page);
      });
    }
  } else if (model.contentType == "video") {
    if (videoPlayer == nullptr) return;
    videoPlayer->SetUrl(model.videoURL.value_or(""));
    Track("V", "", "AR_PORTAL_VIDEO", model.videoURL.value_or(""));
    hotspotMat = VideoMaterial();
  } else if (model.contentType == "website") {
    // The page opens right here, without waiting for SetActive, which has no branch for this type
    // and so leaves both elements hidden.
    const std::string page = model.websiteURL.value_or("");
    Track("QXURL_LAUNCH", page, "AR_PORTAL", "");
    platform::OpenUrl(GetRuntime(), page);
    SetShown(videoPlayer ? &videoPlayer->GetObject() : nullptr, false);
    SetShown(image ? &image->GetObject() : nullptr, false);
    SetShown(closeButton, false);
  }
}

void HotspotView::SetActive(bool value) {
  if (!value) {
    HideScreen.Raise();
    return;
  }
  ShowScreen.Raise();
  // The touch that opened the panel lands where its picture now is; it must not also tap it.
  if (GetRuntime().GetInput().PointerHeld()) {
    if (platform::CanvasGroup* group = ScreenCG()) {
      group->SetBlocksRaycasts(false);
      waitingForRelease = true;
    }
  }
  platform::Object* video = videoPlayer ? &videoPlayer->GetObject() : nullptr;
  platform::Object* picture = image ? &image->GetObject() : nullptr;
  if (currentModel.contentType == "image") {
    SetShown(video, false);
    SetShown(picture, true);
  } else if (currentModel.contentType == "video") {
    SetShown(video, true);
    SetShown(picture, false);
    if (videoPlayer) videoPlayer->Play();
  }
}

void HotspotView::OnClickClose() {
  Close.Raise();
}

void HotspotView::Update() {
  if (!waitingForRelease || GetRuntime().GetInput().PointerHeld()) return;
  waitingForRelease = false;
  // A group that is not interactable by the time the pointer lifts keeps its raycasts as they are.
  if (platform::CanvasGroup* group = ScreenCG(); group && group->Interactable()) {
    group->SetBlocksRaycasts(true);
  }
}

void HotspotView::FixedUpdate() {
  MaskLikeTheDome();
}

// Through the door from outside, everywhere from inside: whatever the panel shows, its close
// button included, never floats unmasked on the room.
void HotspotView::MaskLikeTheDome() {
  if (PortalObjMaterial == nullptr) return;
  // Read anew on each call because the value changes as the camera crosses the door: 3 on the dome
  // outside gives 3 on each graphic, 6 inside gives 6.
  const int comparison = PortalObjMaterial->GetInt(StencilComp);
  for (platform::Graphic* graphic : masked) graphic->GetMaterial().SetInt(StencilComp, comparison);
}

void HotspotView::WriteState(platform::StateWriter& writer) const {
  writer.Field("contentType", currentModel.contentType);
  // Reports the value on the shown element, not the dome's; 0 when no element's material has been
  // taken.
  writer.Field("stencilComp", hotspotMat ? hotspotMat->GetInt(StencilComp) : 0);
}

}  // namespace touchline::ARPortalSubmodule
