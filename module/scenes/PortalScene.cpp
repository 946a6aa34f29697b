/*
 * Assembles the portal scene: the mediator that runs the flow, its services, the 3D world and a
 * canvas of stacked full-screen panels. The builder gives the mediator pointers to the panels, to
 * the pictures loaded from the server and to the door's renderer, and routes both ways of going
 * back to it. Panels made later are drawn above earlier ones, so the order of the calls decides
 * what covers what: loading lies over onboarding, and the header over both. The pictures made by
 * the two helpers share one set of fallback textures.
 */
#include "module/scenes/PortalScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "module/common/Look.h"
#include "module/match/ui/FallbackPictures.h"
#include "module/portal/Config.h"
#include "module/portal/CustomUI.h"
#include "module/portal/HintScreen.h"
#include "module/portal/ImageDownloader.h"
#include "module/portal/LoadingScreen.h"
#include "module/portal/NativeAnalytics.h"
#include "module/portal/OnboardingScreen.h"
#include "module/portal/PortalMediator.h"
#include "module/portal/ServerLoadImage.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/PortalState.h"
#include "module/scenes/PortalWorld.h"
#include "module/scenes/SceneKit.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using ARPortalSubmodule::Config;
using ARPortalSubmodule::CustomUI;
using ARPortalSubmodule::HintScreen;
using ARPortalSubmodule::ImageDownloader;
using ARPortalSubmodule::LoadingScreen;
using ARPortalSubmodule::NativeAnalytics;
using ARPortalSubmodule::OnboardingScreen;
using ARPortalSubmodule::PortalMediator;
using ARPortalSubmodule::ServerLoadImage;
using platform::Color;
using platform::Object;
using platform::Vector2;

namespace {

constexpr platform::Color32 GoldDot{0xF2, 0xB7, 0x05, 0xff};
constexpr platform::Color32 MutedDot{0x9A, 0xA5, 0xB1, 0xff};

constexpr const char* HintText = "Point your camera at the floor and move it slowly";
// Counts both the dots on the ring and the frames, as each frame lights one dot. A change here
// alters the two together.
constexpr int HintFrames = 8;

// The scanning hint: a ring of dots with one gold dot going round, a frame per position.
std::vector<std::shared_ptr<const platform::Sprite>> ScanningFrames() {
  // Ring is the distance from the middle to a dot's centre and Dot is a dot's radius. The farthest
  // reach is 80 + 56 + 13.5 = 149.5 with the soft rim, inside the 160 of the texture. Neighbouring
  // centres are about 43 apart, more than two radii, so the dots do not overlap.
  constexpr int Size = 160;
  constexpr float Ring = 56;
  constexpr float Dot = 13;
  std::vector<std::shared_ptr<const platform::Sprite>> frames;
  for (int active = 0; active < HintFrames; ++active) {
    auto texture = std::make_shared<platform::Texture2D>(Size, Size);
    texture->name = "scanning-" + std::to_string(active);
    for (int dot = 0; dot < HintFrames; ++dot) {
      // Dot 0 stands at 90 degrees and each further dot 45 degrees less, so dot 2 is at 0 degrees
      // with its centre at (136, 80). The sine is subtracted from y, which puts dot 0 at (80, 24).
      const float angle = std::numbers::pi_v<float> / 2 -
                          2 * std::numbers::pi_v<float> * static_cast<float>(dot) / HintFrames;
      const float cx = Size / 2.0f + Ring * std::cos(angle);
      const float cy = Size / 2.0f - Ring * std::sin(angle);
      platform::Color32 colour = dot == active ? GoldDot : MutedDot;
      for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
          // The added halves measure from the pixel's centre and not from its corner.
          const float distance =
              std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
          // Softens the rim over one pixel: at 12.5 or less from the centre the pixel is fully
          // covered, at 13 the cover is 0.5 and the alpha 128, and from 13.5 on it is 0.
          const float coverage = std::clamp(Dot - distance + 0.5f, 0.0f, 1.0f);
          // Each dot scans the whole texture, so without this skip a later dot would write
          // transparent pixels over the earlier ones.
          if (coverage <= 0) continue;
          colour.a = static_cast<std::uint8_t>(std::lround(coverage * 255));
          texture->SetPixel(x, y, colour);
        }
      }
    }
    auto sprite = std::make_shared<platform::Sprite>(texture);
    sprite->name = texture->name;
    frames.push_back(std::move(sprite));
  }
  return frames;
}

// Holds one fallback picture for each device class, made once for the whole build. The array is
// indexed by the value of the enum, so the classes used here must have values from 0 to 7. The
// shared pointers let the images keep the textures after this struct, a local of the builder, is
// gone.
struct Fallbacks {
  std::array<std::shared_ptr<platform::Texture2D>, 8> pictures;

  Fallbacks() {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      pictures[i] = MakeFallbackPicture(static_cast<DeviceClass>(i));
    }
  }
  // A new device class needs a line here as well as a longer array; without the longer array the
  // index would run past its end.
  void GiveTo(ServerLoadImage& image) const {
    const auto of = [this](DeviceClass c) { return pictures[static_cast<std::size_t>(c)]; };
    image.iphonex = of(DeviceClass::IPhoneX);
    image.iphone6p7p = of(DeviceClass::IPhone6p7p);
    image.iphone67 = of(DeviceClass::IPhone67);
    image.iphone5 = of(DeviceClass::IPhone5);
    image.iphone4 = of(DeviceClass::IPhone4);
    image.ipad = of(DeviceClass::IPad);
    image.ipadretina = of(DeviceClass::IPadRetina);
    image.android = of(DeviceClass::Android);
  }
};

// Makes a picture of fixed size with the fallbacks in place. Its image ignores raycasts, so a tap
// on it goes to whatever lies below.
ServerLoadImage& MakePicture(Object& parent, std::string name, Vector2 size, Vector2 offset,
                             const Fallbacks& fallbacks) {
  Object& object = MakeElement(parent, std::move(name), size, offset);
  object.AddComponent<platform::RawImage>().SetRaycastTarget(false);
  auto& picture = object.AddComponent<ServerLoadImage>();
  fallbacks.GiveTo(picture);
  return picture;
}

// A picture that covers the screen whatever its shape.
ServerLoadImage& MakeCoverPicture(Object& parent, std::string name, const Fallbacks& fallbacks) {
  Object& object = MakeFullScreen(parent, std::move(name));
  auto& raw = object.AddComponent<platform::RawImage>();
  auto& fitter = object.AddComponent<platform::AspectRatioFitter>();
  auto& picture = object.AddComponent<ServerLoadImage>();
  fallbacks.GiveTo(picture);
  // This component works on its neighbours on the same object, so they are added first and handed
  // over here.
  auto& cover = object.AddComponent<CustomUI>();
  cover.rectTransform = object.GetComponent<platform::RectTransform>();
  cover.targetImage = &raw;
  cover.fitter = &fitter;
  cover.serverLoadedImage = &picture;
  return picture;
}

// A hidden full-screen panel with the screen base; taps pass through it until it is shown.
template <class Screen>
Screen& MakeScreen(Object& parent, std::string name, bool visible) {
  Object& object = MakeFullScreen(parent, std::move(name));
  auto& group = object.AddComponent<platform::CanvasGroup>();
  // The three settings change together: a panel that is only transparent would still take the taps
  // meant for the one under it.
  group.SetAlpha(visible ? 1 : 0);
  group.SetInteractable(visible);
  group.SetBlocksRaycasts(visible);
  // Added last, so the screen component can already find the CanvasGroup on its object when it
  // starts.
  return object.AddComponent<Screen>();
}

// The header's way out: a touch target larger than its drawn arrow.
platform::Button& MakeBackButton(Object& header) {
  // The image is clear yet still takes raycasts, which makes the whole square tappable and not
  // just the 72 wide arrow. The arrow gives up its own raycasts, so a tap on it counts for the
  // button too.
  platform::Image& target =
      MakeImage(header, "BackButton", "", {Look::ButtonHeight, Look::ButtonHeight}, {},
                platform::Color::Clear());
  MakeImage(target.GetObject(), "Icon", "icon_back", {72, 72}).SetRaycastTarget(false);
  return target.GetObject().AddComponent<platform::Button>();
}

Object& MakeHeader(Object& canvas) {
  Object& header = MakeElement(canvas, "Header", {0, Look::HeaderHeight});
  auto& rect = *header.GetComponent<platform::RectTransform>();
  // With the anchors on the parent's left and right edges, the width of 0 given above means no
  // difference from the parent's width, so the header spans the canvas. The pivot at the top makes
  // it hang down from the upper edge.
  rect.SetAnchors({0, 1}, {1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetAnchoredPosition({0, 0});
  header.AddComponent<platform::Image>().SetColor(Look::DeepNavy);
  return header;
}

}  // namespace

// Only the onboarding and loading screens start visible. The other panels are built hidden, and
// their display is left to the flow.
void BuildPortalScene(platform::Runtime& runtime) {
  RegisterPortalState(runtime);
  // The flow first: its ConfigReady handler sets the start-up count before any picture is asked
  // for, so it must subscribe ahead of every other portal component.
  auto& mediator = runtime.CreateObject("PortalMediator").AddComponent<PortalMediator>();
  runtime.CreateObject("Config").AddComponent<Config>();
  runtime.CreateObject("ImageDownloader").AddComponent<ImageDownloader>();
  runtime.CreateObject("NativeAnalytics").AddComponent<NativeAnalytics>();
  const Fallbacks fallbacks;

  // The portal's 3D side: the tracked room, the portal with its door (whose texture arrives
  // through a hidden picture) and the sky dome with its hotspots.
  const PortalWorld world = BuildPortalWorld(runtime);

  Object& canvas = MakeCanvas(runtime, "Canvas");

  // The generate and capture pictures have the same size and offset on their panels, so the
  // control stays in place when one panel follows the other.
  auto& generatePanel = MakeScreen<GameScreen>(canvas, "GeneratePanel", false);
  mediator.generate =
      &MakePicture(generatePanel.GetObject(), "Generate", {720, 225}, {0, -560}, fallbacks);
  auto& capturePanel = MakeScreen<GameScreen>(canvas, "CapturePanel", false);
  mediator.capture =
      &MakePicture(capturePanel.GetObject(), "Capture", {720, 225}, {0, -560}, fallbacks);
  auto& shareScreen = MakeScreen<GameScreen>(canvas, "ShareScreen", false);
  mediator.shareScreenSponsor =
      &MakePicture(shareScreen.GetObject(), "ShareScreenSponsor", {480, 120}, {0, -720}, fallbacks);
  // The mediator gets the panels as well as the pictures on them, since showing a panel and
  // loading its picture are separate matters.
  mediator.generatePortal = &generatePanel;
  mediator.captureSection = &capturePanel;
  mediator.shareScreen = &shareScreen;

  auto& hint = MakeScreen<HintScreen>(canvas, "HintScreen", false);
  platform::Image& card = MakeImage(hint.GetObject(), "HintCard", "panel", {840, 560}, {0, -40});
  card.SetRaycastTarget(false);
  Object& hintCard = card.GetObject();
  Object& icon = MakeElement(hintCard, "Icon", {320, 320}, {0, 80});
  hint.icon = &icon.AddComponent<platform::Image>();
  hint.icon->SetRaycastTarget(false);
  // The frames are handed over in the order in which the gold dot goes round. The icon itself is
  // made without a sprite, so the hint screen has to set one before anything shows.
  hint.sprites = ScanningFrames();
  MakeText(hintCard, "HintText", HintText, Look::BodySize, {744, 120}, {0, -176});
  mediator.hintScreen = &hint;

  // Visible from the start but covered by the loading screen made after it, so it is already in
  // place when that screen goes.
  auto& onboarding = MakeScreen<OnboardingScreen>(canvas, "OnboardingScreen", true);
  onboarding.GetObject().AddComponent<platform::Image>().SetColor(Look::Navy);
  onboarding.instructions = &MakeCoverPicture(onboarding.GetObject(), "Instructions", fallbacks);
  platform::Button& next = MakeButton(onboarding.GetObject(), "NextButton", "Next",
                                      {480, Look::ButtonHeight}, {0, -760});
  next.Clicked.Subscribe(onboarding, [&onboarding] { onboarding.OnClickNext(); });
  // Made after the instructions and the Next button, so it covers both.
  auto& splash = MakeCoverPicture(onboarding.GetObject(), "Splash", fallbacks);
  // The splash catches taps while it shows, so none reaches Next under it.
  splash.GetComponent<platform::RawImage>()->SetRaycastTarget(true);
  onboarding.splash = &splash;
  mediator.onboardingScreen = &onboarding;

  auto& loading = MakeScreen<LoadingScreen>(canvas, "LoadingScreen", true);
  loading.GetObject().AddComponent<platform::Image>().SetColor(Look::Navy);
  loading.loading =
      &MakeText(loading.GetObject(), "Loading", "", Look::HeadingSize, {900, 120}, {0, 40});
  loading.loading->SetStyle(platform::FontStyle::Bold);
  loading.internetWarning =
      &MakeText(loading.GetObject(), "InternetWarning", "", Look::BodySize, {900, 180}, {0, -160});
  // The warning starts with an empty text and a clear colour, so it takes both a text and a higher
  // alpha to make it appear.
  loading.internetWarning->SetColor(Look::Red.WithAlpha(0));
  mediator.loadingScreen = &loading;

  // Above every panel, so that back works while the pictures are still loading.
  Object& header = MakeHeader(canvas);
  platform::Button& back = MakeBackButton(header);
  auto& backRect = *back.GetComponent<platform::RectTransform>();
  // Pins the target to the middle of the header's left edge.
  backRect.SetAnchors({0, 0.5f}, {0, 0.5f});
  // A margin plus half the target's size would put the target's own edge on the margin. Taking off
  // 24 moves it outwards, to make up for part of the clear border round the smaller arrow.
  backRect.SetAnchoredPosition({Look::Margin + Look::ButtonHeight / 2 - 24, 0});
  mediator.headline = &MakePicture(header, "Headline", {480, 90}, {0, 0}, fallbacks);
  // Centred 372 right of the middle and 240 wide, so it starts at 252, which is 12 clear of the
  // headline's right edge at 240.
  mediator.headerSponsor = &MakePicture(header, "HeaderSponsor", {240, 60}, {372, 0}, fallbacks);

  Object& placeholder = MakeElement(canvas, "DoorPlaceholder", {8, 8});
  // The object stays active and is merely transparent, so its picture component can still load the
  // door's texture.
  placeholder.AddComponent<platform::RawImage>().SetAlpha(0);
  placeholder.GetComponent<platform::RawImage>()->SetRaycastTarget(false);
  // Unlike the pictures made by the helpers, this one is given no fallback pictures.
  auto& placeholderPicture = placeholder.AddComponent<ServerLoadImage>();
  placeholderPicture.offlineMode = false;
  mediator.portalDoorPlaceHolderImage = &placeholderPicture;
  mediator.portalDoorPlaceHolderObject = &placeholder;
  // Of the world's parts only the door's renderer is passed on. With the hidden picture above, the
  // mediator then has both the source of the door's texture and the mesh that shows it.
  mediator.portalDoorMeshRenderer = world.doorRenderer;

  back.Clicked.Subscribe(mediator, [&mediator] { mediator.Back(); });
  canvas.AddComponent<BackKeyHandler>().OnBack = [&mediator] { mediator.Back(); };
}

}  // namespace touchline::scenes
