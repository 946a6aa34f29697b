/*
 * Builds the panel that shows a hotspot's picture or video in the room and wires it to a
 * HotspotView. The root carries the visibility group and the view, while a scaled canvas below it
 * holds the picture, the video screen and the close button. The panel starts hidden and is not
 * positioned here; the caller gets the root back for that.
 */
#include "module/portal/scene/HotspotPanel.h"

#include <memory>

#include "module/common/Look.h"
#include "module/portal/HotspotView.h"
#include "module/portal/ServerLoadImage.h"
#include "module/scenes/SceneKit.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace touchline::scenes {

using platform::Object;

namespace {

// Canvas units and their size in the room: the panel is 3.2 m wide on the dome 10 m away.
constexpr platform::Vector2 PanelSize{640, 400};
// The height follows as 400 * 0.005 = 2 m, and the 96-unit close button is 0.48 m across.
constexpr float MetresPerUnit = 0.005f;

std::shared_ptr<platform::Material> MaskedLikeTheDome(int reference) {
  auto material = std::make_shared<platform::Material>(std::string(platform::ShaderName::Unlit));
  material->name = "HotspotElement";
  material->SetInt(platform::MaterialProperty::Stencil, reference);
  material->SetInt(platform::MaterialProperty::StencilComp, 3);
  return material;
}

}  // namespace

Object& BuildHotspotPanel(platform::Runtime& runtime, int reference) {
  Object& root = runtime.CreateObject("HotspotPanel");
  auto& group = root.AddComponent<platform::CanvasGroup>();
  // Hidden through the group while its objects stay active. Alpha alone would leave an unseen
  // panel that still catches touches, so interaction and raycast blocking are switched off too.
  group.SetAlpha(0);
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);

  Object& canvasObject = runtime.CreateObject("PanelCanvas", &root);
  auto& canvas = canvasObject.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::WorldSpace);
  canvasObject.GetComponent<platform::RectTransform>()->SetSizeDelta(PanelSize);
  canvasObject.GetTransform().SetLocalScale({MetresPerUnit, MetresPerUnit, MetresPerUnit});
  // The root's forward points at the camera; the canvas is seen from its front.
  canvasObject.GetTransform().SetLocalEulerAngles({0, 180, 0});
  // One material serves the picture, the video, the close circle and its cross, so all four carry
  // the same stencil settings.
  const auto material = MaskedLikeTheDome(reference);

  Object& pictureObject = MakeElement(canvasObject, "Picture", {480, 360});
  pictureObject.AddComponent<platform::RawImage>().SetMaterial(material);
  auto& picture = pictureObject.AddComponent<ARPortalSubmodule::ServerLoadImage>();
  picture.offlineMode = false;
  pictureObject.AddComponent<platform::Button>();

  Object& videoObject = MakeElement(canvasObject, "Video", {640, 360});
  auto& screen = videoObject.AddComponent<platform::RawImage>();
  screen.SetMaterial(material);
  // The same texture is the screen's picture and the player's target, so decoded frames show
  // without a copying step here. The opaque black pixels give the screen something plain to show
  // until the first frame.
  auto frames = std::make_shared<platform::Texture2D>(2, 2);
  frames->name = "hotspot-video";
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) frames->SetPixel(x, y, {0, 0, 0, 255});
  }
  screen.SetTexture(frames);
  auto& video = videoObject.AddComponent<platform::VideoPlayer>();
  video.renderMode = platform::VideoRenderMode::RenderTexture;
  video.targetTexture = frames;

  Object& close = MakeAnchored(canvasObject, "CloseButton", {1, 1}, {96, 96});
  PaintArt(close, "circle", true, Look::DeepNavy).SetMaterial(material);
  platform::Image& cross = MakeImage(close, "Icon", "icon_close", {56, 56});
  // Touches pass through the cross to the circle, whose object carries the Button.
  cross.SetRaycastTarget(false);
  cross.SetMaterial(material);
  auto& closeButton = close.AddComponent<platform::Button>();

  // Added once the parts exist, since the view is handed pointers to them.
  auto& view = root.AddComponent<ARPortalSubmodule::HotspotView>();
  view.image = &picture;
  view.videoPlayer = &video;
  view.closeButton = &close;
  // The captured reference relies on the view and the button belonging to the same root.
  closeButton.Clicked.Subscribe(view, [&view] { view.OnClickClose(); });
  return root;
}

}  // namespace touchline::scenes
