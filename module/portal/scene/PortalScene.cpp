#include "module/portal/scene/PortalScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "module/common/Look.h"
#include "module/common/Settings.h"
#include "module/portal/Config.h"
#include "module/portal/HintScreen.h"
#include "module/portal/ImageDownloader.h"
#include "module/portal/LoadingScreen.h"
#include "module/portal/NativeAnalytics.h"
#include "module/portal/OnboardingScreen.h"
#include "module/portal/PortalMediator.h"
#include "module/portal/ServerLoadImage.h"
#include "module/portal/scene/OpenPortalButton.h"
#include "module/portal/scene/PortalKit.h"
#include "module/portal/scene/PortalPanels.h"
#include "module/portal/scene/PortalState.h"
#include "module/portal/scene/PortalWorld.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/SceneKit.h"
#include "platform/media/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using ARPortalSubmodule::Config;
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
constexpr int HintFrames = 8;

// The scanning hint: a ring of dots with one gold dot going round, a frame per position.
std::vector<std::shared_ptr<const platform::Sprite>> ScanningFrames() {
  constexpr int Size = 160;
  constexpr float Ring = 56;
  constexpr float Dot = 13;
  std::vector<std::shared_ptr<const platform::Sprite>> frames;
  for (int active = 0; active < HintFrames; ++active) {
    auto texture = std::make_shared<platform::Texture2D>(Size, Size);
    texture->name = "scanning-" + std::to_string(active);
    for (int dot = 0; dot < HintFrames; ++dot) {
      const float angle = std::numbers::pi_v<float> / 2 -
                          2 * std::numbers::pi_v<float> * static_cast<float>(dot) / HintFrames;
      const float cx = Size / 2.0f + Ring * std::cos(angle);
      const float cy = Size / 2.0f - Ring * std::sin(angle);
      platform::Color32 colour = dot == active ? GoldDot : MutedDot;
      for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
          const float distance =
              std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
          const float coverage = std::clamp(Dot - distance + 0.5f, 0.0f, 1.0f);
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

// The header's way out: a touch target larger than its drawn arrow.
platform::Button& MakeBackButton(Object& header) {
  platform::Image& target =
      MakeImage(header, "BackButton", "", {Look::ButtonHeight, Look::ButtonHeight}, {},
                platform::Color::Clear());
  MakeImage(target.GetObject(), "Icon", "icon_back", {72, 72}).SetRaycastTarget(false);
  return target.GetObject().AddComponent<platform::Button>();
}

// A bar of the header's height across the top of the screen.
Object& MakeTopBar(Object& canvas, std::string name) {
  Object& bar = MakeElement(canvas, std::move(name), {0, Look::HeaderHeight});
  auto& rect = *bar.GetComponent<platform::RectTransform>();
  rect.SetAnchors({0, 1}, {1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetAnchoredPosition({0, 0});
  return bar;
}

// Brings the portal world's background sound, which the flow plays when the portal opens on a
// dome video; with a dome picture it stays silent, so nothing is fetched.
class AmbienceLoader : public platform::Component {
 public:
  std::string_view TypeName() const override { return "AmbienceLoader"; }

 protected:
  void Start() override {
    if (Config* config = Config::Instance(GetRuntime())) {
      config->ConfigReady.Subscribe(*this, [this] { Load(); });
    }
  }

 private:
  void Load() {
    const Config* config = Config::Instance(GetRuntime());
    if (config == nullptr || !config->ConfigModel || !config->ConfigModel->portal.isSkydomeVideo) {
      return;
    }
    const std::string& url = GetRuntime().GetContext().Get<Settings>().portalAmbienceUrl;
    auto* source = GetComponent<platform::AudioSource>();
    if (source != nullptr && !url.empty()) source->LoadClip(url);
  }
};

// A camera drawing into the same texture as `source`, which the flow gives it at start.
class SharesTargetTexture : public platform::Component {
 public:
  platform::Camera* source = nullptr;

  std::string_view TypeName() const override { return "SharesTargetTexture"; }

 protected:
  void LateUpdate() override {
    if (source == nullptr) return;
    if (auto* own = GetComponent<platform::Camera>()) own->targetTexture = source->targetTexture;
  }
};

// What a photo shows: the AR camera's view as the screen has it, the room first and the
// portal over it, without the panels. Both cameras ride on the AR camera and see as it sees.
platform::Camera& MakeShareCameras(const PortalWorld& world) {
  Object& eye = *world.arCamera;
  platform::Runtime& runtime = eye.GetRuntime();
  const auto copy = [&runtime](const platform::Camera& seen, std::string name, Object& on) {
    auto& camera = runtime.CreateObject(std::move(name), &on).AddComponent<platform::Camera>();
    camera.fieldOfView = seen.fieldOfView;
    camera.nearClipPlane = seen.nearClipPlane;
    camera.farClipPlane = seen.farClipPlane;
    camera.clearFlags = seen.clearFlags;
    camera.backgroundColor = seen.backgroundColor;
    camera.cullingMask = seen.cullingMask;
    camera.depth = seen.depth;
    return &camera;
  };
  platform::Camera& share = *copy(*world.camera, "ShareTexCam", eye);
  for (Object* child : eye.Children()) {
    const auto* room = child->GetComponent<platform::Camera>();
    if (room == nullptr || child->Name() != "RoomCamera") continue;
    platform::Camera* shareRoom = copy(*room, "ShareRoomCam", share.GetObject());
    shareRoom->GetObject().AddComponent<SharesTargetTexture>().source = &share;
  }
  return share;
}

}  // namespace

void BuildPortalScene(platform::Runtime& runtime) {
  RegisterPortalState(runtime);
  // The flow first: its ConfigReady handler sets the start-up count before any picture is asked
  // for, so it must subscribe ahead of every other portal component.
  auto& mediator = runtime.CreateObject("PortalMediator").AddComponent<PortalMediator>();
  runtime.CreateObject("Config").AddComponent<Config>();
  runtime.CreateObject("ImageDownloader").AddComponent<ImageDownloader>();
  runtime.CreateObject("NativeAnalytics").AddComponent<NativeAnalytics>();
  const PortalFallbacks fallbacks;

  // The portal's 3D side: the tracked room, the portal with its door (whose texture arrives
  // through a hidden picture) and the sky dome with its hotspots.
  const PortalWorld world = BuildPortalWorld(runtime);
  mediator.shareTexCam = &MakeShareCameras(world);
  mediator.portalController = world.controller;
  mediator.hotspotController = world.hotspots;
  mediator.portalFire = world.portalFire;
  Object& sound = runtime.CreateObject("BackgroundAudio");
  mediator.bgAudio = &sound.AddComponent<platform::AudioSource>();
  mediator.bgAudio->loop = true;
  sound.AddComponent<AmbienceLoader>();
  BuildOpenPortalButton(runtime, mediator, *world.controller, *world.camera);

  Object& canvas = MakeCanvas(runtime, "Canvas");

  BuildFlowPanels(canvas, mediator, fallbacks);

  auto& hint = MakeScreen<HintScreen>(canvas, "HintScreen", false);
  platform::Image& card = MakeImage(hint.GetObject(), "HintCard", "panel", {840, 560}, {0, -40});
  card.SetRaycastTarget(false);
  Object& hintCard = card.GetObject();
  Object& icon = MakeElement(hintCard, "Icon", {320, 320}, {0, 80});
  hint.icon = &icon.AddComponent<platform::Image>();
  hint.icon->SetRaycastTarget(false);
  hint.sprites = ScanningFrames();
  MakeText(hintCard, "HintText", HintText, Look::BodySize, {744, 120}, {0, -176});
  mediator.hintScreen = &hint;

  auto& onboarding = MakeScreen<OnboardingScreen>(canvas, "OnboardingScreen", true);
  onboarding.GetObject().AddComponent<platform::Image>().SetColor(Look::Navy);
  onboarding.instructions = &MakeCoverPicture(onboarding.GetObject(), "Instructions", fallbacks);
  platform::Button& next = MakeButton(onboarding.GetObject(), "NextButton", "Next",
                                      {480, Look::ButtonHeight}, {0, -760});
  next.Clicked.Subscribe(onboarding, [&onboarding] { onboarding.OnClickNext(); });
  auto& splash = MakeCoverPicture(onboarding.GetObject(), "Splash", fallbacks);
  // The splash catches taps while it shows, so none reaches Next under it.
  splash.GetComponent<platform::RawImage>()->SetRaycastTarget(true);
  onboarding.splash = &splash;
  mediator.onboardingScreen = &onboarding;

  // Above every panel once loading is over; under the loading cover until then, so that the
  // header's pictures (placeholders, then the downloads) do not show over it.
  Object& header = MakeTopBar(canvas, "Header");
  header.AddComponent<platform::Image>().SetColor(Look::DeepNavy);
  mediator.headline = &MakePicture(header, "Headline", {480, 90}, {0, 0}, fallbacks);
  ServerLoadImage& headerSponsor =
      MakePicture(header, "HeaderSponsor", {240, 60}, {372, 0}, fallbacks);
  headerSponsor.GetComponent<platform::RawImage>()->SetRaycastTarget(true);
  headerSponsor.GetObject().AddComponent<platform::Button>().Clicked.Subscribe(
      mediator, [&mediator] { mediator.OnClickSponsor(); });
  mediator.headerSponsor = &headerSponsor;

  auto& loading = MakeScreen<LoadingScreen>(canvas, "LoadingScreen", true);
  loading.GetObject().AddComponent<platform::Image>().SetColor(Look::DeepNavy);
  loading.loading =
      &MakeText(loading.GetObject(), "Loading", "", Look::HeadingSize, {900, 120}, {0, 40});
  loading.loading->SetStyle(platform::FontStyle::Bold);
  loading.internetWarning =
      &MakeText(loading.GetObject(), "InternetWarning", "", Look::BodySize, {900, 180}, {0, -160});
  loading.internetWarning->SetColor(Look::Red.WithAlpha(0));
  mediator.loadingScreen = &loading;

  // Back works from the first frame, the loading cover's too: it sits over everything, where
  // the header has it.
  platform::Button& back = MakeBackButton(MakeTopBar(canvas, "BackBar"));
  auto& backRect = *back.GetComponent<platform::RectTransform>();
  backRect.SetAnchors({0, 0.5f}, {0, 0.5f});
  backRect.SetAnchoredPosition({Look::Margin + Look::ButtonHeight / 2 - 24, 0});

  Object& placeholder = MakeElement(canvas, "DoorPlaceholder", {8, 8});
  placeholder.AddComponent<platform::RawImage>().SetAlpha(0);
  placeholder.GetComponent<platform::RawImage>()->SetRaycastTarget(false);
  auto& placeholderPicture = placeholder.AddComponent<ServerLoadImage>();
  placeholderPicture.offlineMode = false;
  mediator.portalDoorPlaceHolderImage = &placeholderPicture;
  mediator.portalDoorPlaceHolderObject = &placeholder;
  mediator.portalDoorMeshRenderer = world.doorRenderer;

  back.Clicked.Subscribe(mediator, [&mediator] { mediator.Back(); });
  canvas.AddComponent<BackKeyHandler>().OnBack = [&mediator] { mediator.Back(); };
}

}  // namespace touchline::scenes
