/*
 * Drives the portal from the configuration download to the saved or shared photo. Start requests
 * the JSON document; the reply is parsed into the scene's Config, and its ConfigReady event then
 * leads to the picture requests and hooks up the later steps. From there control moves by events
 * and button presses: pictures in, onboarding, plane search, generate, capture, review. The
 * document is looked up afresh at each step that needs it, so a step that runs before it has
 * arrived sees null. A scene reference left null skips its part of a step.
 */
#include "module/portal/PortalMediator.h"

#include <utility>
#include <vector>

#include "module/common/ImageCache.h"
#include "module/common/Settings.h"
#include "module/match/ui/GameScreen.h"
#include "module/portal/Config.h"
#include "module/portal/HintScreen.h"
#include "module/portal/HotspotController.h"
#include "module/portal/ImageDownloader.h"
#include "module/portal/LoadingScreen.h"
#include "module/portal/NativeAnalytics.h"
#include "module/portal/OnboardingScreen.h"
#include "module/portal/PortalController.h"
#include "module/portal/ServerLoadImage.h"
#include "module/portal/Skydome.h"
#include "module/portal/StartUpPictures.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/PersistentData.h"
#include "platform/device/PhotoGallery.h"
#include "platform/device/ShareSheet.h"
#include "platform/json/JsonParser.h"
#include "platform/json/StateWriter.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/VolumeTween.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace touchline::ARPortalSubmodule {
namespace {

constexpr const char* Portal = "AR_PORTAL";
constexpr int CaptureDepthBits = 24;

// The last piece of the URL split at '/', which names the request in the log.
std::string_view RequestLabel(std::string_view url) {
  // "a/b/config.json?x=1" gives "config.json?x=1": the query stays in the label. A URL ending in
  // '/' gives an empty label.
  const std::size_t slash = url.rfind('/');
  return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

// Null until OnConfigReceived has stored a model, and also when the scene has no Config. The
// pointer leads into Config's own model, so callers use it at once and do not keep it.
const portal* Document(platform::Runtime& runtime) {
  const Config* config = Config::Instance(runtime);
  return config != nullptr && config->ConfigModel ? &config->ConfigModel->portal : nullptr;
}

}  // namespace

// The configuration and the pictures arrive later, through the two events subscribed here. A
// missing Config or ImageDownloader is logged and the rest of the setup still runs.
void PortalMediator::Start() {
  platform::Runtime& runtime = GetRuntime();
  const std::string& builtIn = runtime.GetContext().Get<Settings>().portalConfigUrl;
  const auto& preferences = runtime.GetContext().Get<platform::Stores>().preferences;
  // A URL stored under ConfigUrlKey wins over the built-in one. Without a preferences store the
  // built-in URL is used directly.
  configURL = preferences ? preferences->GetString(ConfigUrlKey, builtIn) : builtIn;
  // An empty value names no document; the host meant "use the default".
  if (configURL.empty()) configURL = builtIn;
  OnGetConfig();

  Track("LOADING_ASSETS", "");
  if (Config* config = Config::Instance(runtime)) {
    config->ConfigReady.Subscribe(*this, [this] { OnConfigReady(); });
  } else {
    GetLog().Error("[PortalMediator] no Config in the scene");
  }
  if (ImageDownloader* downloader = ImageDownloader::Instance(runtime)) {
    downloader->AllImagesDownloaded.Subscribe(*this, [this] { OnAllImagesDownloaded(); });
  } else {
    GetLog().Error("[PortalMediator] no ImageDownloader in the scene");
  }
  Track("ASSETS_LOADED", "");
  if (auto* bridge = NativeAnalytics::Instance(runtime)) bridge->PageStart(MainCameraPage);

  // ScreenshotName has to keep its value after this: the path is built once here, while
  // TakeSnapshot and ShareScreenShot read the name on each use.
  screenShotPath = platform::PersistentDataOf(runtime).Path() + "/" + ScreenshotName;
  MakeCaptureTexture();
}

// Sized once, from the screen as it is at Start. The camera draws into the same texture that
// TakeSnapshot later reads back.
void PortalMediator::MakeCaptureTexture() {
  const platform::Screen& screen = GetRuntime().GetScreen();
  dynamicRTex =
      std::make_shared<platform::RenderTexture>(screen.width, screen.height, CaptureDepthBits);
  dynamicRTex->name = "dynamicRTex";
  if (shareTexCam != nullptr) shareTexCam->targetTexture = dynamicRTex;
  if (screenshotImage != nullptr) {
    if (auto* fitter = screenshotImage->GetComponent<platform::AspectRatioFitter>()) {
      // The photo view takes the screen's own ratio so that the photo is not stretched: 1170 by
      // 2532 gives about 0.46. Both sides are cast first, as integer division would give 0 for any
      // portrait screen.
      fitter->SetAspectRatio(static_cast<float>(screen.width) / static_cast<float>(screen.height));
    }
  }
}

void PortalMediator::OnGetConfig() {
  StartTask(WaitForConfigRequest(configURL));
}

// The URI is taken by value because the task outlives the call that started it; a reference could
// dangle once the request suspends. A failed request is only logged: OnConfigReceived is not
// reached, so ConfigReady is not raised from here.
platform::Task PortalMediator::WaitForConfigRequest(std::string uri) {
  platform::HttpResponse reply = co_await GetRuntime().GetSystem<platform::HttpClient>().Get(uri);
  const std::string label(RequestLabel(uri));
  switch (reply.result) {
    case platform::HttpResult::Success:
      GetLog().Info(label + ":\nReceived: " + reply.body);
      OnConfigReceived(reply.body);
      break;
    case platform::HttpResult::ProtocolError:
      GetLog().Error(label + ": HTTP Error: " + reply.error);
      break;
    case platform::HttpResult::ConnectionError:
    case platform::HttpResult::DataProcessingError:
      GetLog().Error(label + ": Error: " + reply.error);
      break;
  }
}

// Turns the reply's body into the shared model and announces it. A model already present ends the
// call, which also keeps OnConfigReady from running again and subscribing its handlers twice.
void PortalMediator::OnConfigReceived(std::string_view message) {
  platform::Runtime& runtime = GetRuntime();
  Config* config = Config::Instance(runtime);
  if (config == nullptr) {
    GetLog().Error("[PortalMediator] no Config to hold the portal configuration");
    return;
  }
  if (config->ConfigModel) {
    GetLog().Warning("[PortalMediator] a second portal configuration is ignored");
    return;
  }
  // Parsed into a local first, so a reply that is no document leaves ConfigModel empty and
  // Document goes on returning null.
  platform::JsonResult<ConfigModel> parsed = platform::ParseJson<ConfigModel>(message);
  if (!parsed.Ok()) {
    GetLog().Error("Model is null");
    if (!parsed.Error.empty()) {
      GetLog().Error("[PortalMediator] the portal configuration is no document: " + parsed.Error);
    }
    return;
  }
  config->ConfigModel = std::move(parsed.Value);

  const Global& global = config->ConfigModel->global;
  // Runs before ConfigReady, so the cache has been checked against the configuration by the time
  // the handlers request pictures. Without a save store the check is skipped and the start goes
  // on.
  if (const auto& saves = runtime.GetContext().Get<platform::Stores>().saves) {
    switch (ImageCache::Validate(*saves, global.useCache, global.crc)) {
      case ImageCache::Validation::Created:
        GetLog().Info("Creating CRC for cache");
        break;
      case ImageCache::Validation::Updated:
        GetLog().Info("Update Cache");
        break;
      case ImageCache::Validation::Unchanged:
      case ImageCache::Validation::Cleared:
        break;
    }
  }
  // Comes last because the handlers read the model back through Config.
  config->ConfigReady.Raise();
}

void PortalMediator::OnConfigReady() {
  platform::Runtime& runtime = GetRuntime();
  const portal* document = Document(runtime);
  if (document == nullptr) return;
  // Before any picture of this start is requested, or a cached set would end loading early.
  if (ImageDownloader* downloader = ImageDownloader::Instance(runtime)) {
    downloader->TotalImages = document->totalNumberOfImages;
  }
  // A count that misses the set either holds the loading panel for good or lifts it early.
  const std::size_t startUp = StartUpPictures(*document).size();
  // Only a warning: the configured total stays in force even when it differs, as with 9 configured
  // and 8 distinct pictures.
  if (document->totalNumberOfImages != static_cast<int>(startUp)) {
    GetLog().Warning("[PortalMediator] totalNumberOfImages is " +
                     std::to_string(document->totalNumberOfImages) + " but " +
                     std::to_string(startUp) + " start-up pictures are requested");
  }
  // Only the logos' visibility depends on isActive. Their URL is requested below either way,
  // because the start-up set counts the sponsor picture even when it is hidden.
  for (ServerLoadImage* logo : {headerSponsor, shareScreenSponsor}) {
    if (logo != nullptr) logo->GetObject().SetActive(document->sponsor.isActive);
  }
  const auto show = [](ServerLoadImage* image, const std::optional<std::string>& url) {
    if (image != nullptr) image->ImageURL(url);
  };
  // Both logos use the same URL, which the start-up set counts as one picture.
  show(headerSponsor, document->sponsor.url);
  show(shareScreenSponsor, document->sponsor.url);
  show(headline, document->headline);
  show(generate, document->generate);
  show(capture, document->capture);
  show(portalDoorPlaceHolderImage, document->portalDoor);
  if (portalFire != nullptr) portalFire->SetUrl(document->portalAnim.value_or(""));
  // Hooked up here and not in Start, so OnNext, OnPlaneFound and OnHotspotClicked run only after
  // the configuration has arrived.
  if (onboardingScreen != nullptr) {
    onboardingScreen->Next.Subscribe(*this, [this] { OnNext(); });
  }
  if (portalController != nullptr) {
    portalController->PlaneFound.Subscribe(*this, [this] { OnPlaneFound(); });
  }
  if (hotspotController != nullptr) {
    hotspotController->HotspotClicked.Subscribe(
        *this, [this](const hotspotComponent& hotspot) { OnHotspotClicked(hotspot); });
  }
}

void PortalMediator::OnAllImagesDownloaded() {
  if (loadingScreen != nullptr) loadingScreen->HideScreen.Raise();
  if (onboardingScreen != nullptr) onboardingScreen->StartOnboarding();
}

// Dresses the door and starts the search for planes. The hidden placeholder is where the door
// picture was loaded; when it has no URL the door keeps its material as it is and only the search
// and the hint start.
void PortalMediator::OnNext() {
  if (portalDoorPlaceHolderImage != nullptr && portalDoorPlaceHolderImage->ImageURL() &&
      portalDoorMeshRenderer != nullptr) {
    platform::Material& door = portalDoorMeshRenderer->GetMaterial();
    door.EnableKeyword("_NORMALMAP");
    door.EnableKeyword("_METALLICGLOSSMAP");
    const auto* placeholder = portalDoorPlaceHolderObject != nullptr
                                  ? portalDoorPlaceHolderObject->GetComponent<platform::RawImage>()
                                  : nullptr;
    // Taken once, at this moment: a picture that reaches the placeholder later does not pass to
    // the door by itself. A missing placeholder object or RawImage sets a null texture instead of
    // leaving the old one.
    door.SetTexture("_MainTex", placeholder != nullptr ? placeholder->Texture() : nullptr);
  }
  if (portalController != nullptr) portalController->StartPlaneTracking();
  if (hintScreen != nullptr) hintScreen->ShowScreen.Raise();
}

// PlaneFound comes on every change of the tracked planes, so this can run many times in one search
// and raises the same two events each time.
void PortalMediator::OnPlaneFound() {
  if (hintScreen != nullptr) hintScreen->HideScreen.Raise();
  if (generatePortal != nullptr) generatePortal->ShowScreen.Raise();
}

void PortalMediator::OnHotspotClicked(const hotspotComponent& hotspot) {
  // For good: nothing turns the sound up again.
  if (hotspot.contentType == "video" && bgAudio != nullptr) {
    platform::VolumeTo(*bgAudio, 0, AudioFadeSeconds);
  }
}

// Nothing on the panels changes until DomePoseReadable has passed. The flag is set only after that
// check, so a refused press can be repeated, while a successful one blocks all later presses.
// Without a portalController the check is skipped and the panels still change.
void PortalMediator::OnClickGeneratePortal() {
  // Both ways to open the portal may be used within a moment; the portal opens once.
  if (generating) return;
  // Without the dome's size and turn there is no portal to walk into: the fan stays on the
  // generate panel with the configuration's word for it, not on a capture panel over nothing.
  if (portalController != nullptr && !portalController->DomePoseReadable()) {
    ShowGenerateError();
    return;
  }
  generating = true;
  // Takes away the message that an earlier, refused press may have left.
  if (generateError != nullptr) generateError->SetActive(false);
  if (portalController != nullptr) portalController->IsGeneratePortal = true;
  if (generatePortal != nullptr) generatePortal->HideScreen.Raise();
  if (captureSection != nullptr) captureSection->ShowScreen.Raise();
  if (walkThroughText != nullptr) walkThroughText->SetActive(true);
  if (bookATour != nullptr) bookATour->SetActive(false);
  if (portalController != nullptr) {
    // Ends the plane search before the portal is placed. A further PlaneFound would make
    // OnPlaneFound raise the generate panel again, which has just been hidden.
    portalController->StopPlaneTracking();
    portalController->PlacePlanelessPortal();
  }
  Track("GENERATE_PORTAL_CLICK", MainCameraPage);
  const portal* document = Document(GetRuntime());
  // The background sound starts here only together with a dome video; for a dome picture neither
  // is started.
  if (document != nullptr && document->isSkydomeVideo) {
    if (Skydome* dome = Skydome::Instance(GetRuntime())) dome->PlaySkydomeVideo.Raise();
    if (bgAudio != nullptr) bgAudio->Play();
  }
}

// Uses the configuration's errorMessage, or GenerateFailedText when there is no model or the
// message is empty. The text is written before the object is switched on, so the previous wording
// does not show first.
void PortalMediator::ShowGenerateError() {
  if (generateError == nullptr) return;
  const Config* config = Config::Instance(GetRuntime());
  const std::string message =
      config != nullptr && config->ConfigModel ? config->ConfigModel->global.errorMessage : "";
  if (auto* text = generateError->GetComponentInChildren<platform::Text>(true)) {
    text->SetText(message.empty() ? std::string(GenerateFailedText) : message);
  }
  generateError->SetActive(true);
}

// Plays the press first and generates afterwards: the moving part slides to local Y 0.1 in 0.25 s,
// then the button disappears. The flag is not yet set during the slide, so the other button may
// get in first; the check in OnClickGeneratePortal then drops this press.
void PortalMediator::OnOpenPortalButtonClick() {
  if (openPortalButton == nullptr || generating) return;
  // Child(2) below is the third child, so a button with fewer than three has nothing to move and
  // the press ends here.
  if (openPortalButton->ChildCount() < 3) {
    GetLog().Warning("[PortalMediator] the open-portal button has no moving part");
    return;
  }
  platform::MoveLocal(openPortalButton->Child(2).GetTransform(), platform::Axis::Y,
                      OpenPortalPressedY, OpenPortalPressSeconds)
      .OnComplete([self = platform::MakeWeak(*this)] {
        // The slide may finish after the mediator is gone; the weak reference then yields null and
        // nothing is touched.
        if (PortalMediator* mediator = self.Get()) {
          mediator->openPortalButton->SetActive(false);
          mediator->OnClickGeneratePortal();
        }
      });
}

// Only starts the photo; TakeSnapshot completes it at the end of the frame and then swaps the
// panels. The tour button, hidden when the portal was generated, comes back here if the document
// has it active.
void PortalMediator::OnClickCapture() {
  StartTask(TakeSnapshot());
  Track("PHOTO_CAPTURED", MainCameraPage);
  if (walkThroughText != nullptr) walkThroughText->SetActive(false);
  const portal* document = Document(GetRuntime());
  if (bookATour != nullptr)
    bookATour->SetActive(document != nullptr && document->bookATour.isActive);
}

// Reads the capture texture back, writes the PNG that sharing uses and opens the review panel. A
// failed read-back leaves the earlier photo and the panels as they were. A failed file write still
// shows the new photo, which can then go to the gallery but not be shared.
platform::Task PortalMediator::TakeSnapshot() {
  // Waits until the frame is rendered, so the texture holds a finished picture when it is read.
  co_await platform::EndOfFrame();
  if (!dynamicRTex) co_return;
  // Three bytes a pixel and no alpha: a 1170 by 2532 screen makes 8,887,320 bytes before encoding.
  auto photo = std::make_shared<platform::Texture2D>(dynamicRTex->Width(), dynamicRTex->Height(),
                                                     platform::TextureFormat::RGB24);
  photo->name = ScreenshotName;
  photo->mipChain = false;
  std::string error;
  if (!GetRuntime().GetSystem<platform::RenderSystem>().ReadPixels(*dynamicRTex, *photo, &error)) {
    GetLog().Error("[PortalMediator] no photo could be taken: " + error);
    co_return;
  }
  const platform::PersistentData& folder = platform::PersistentDataOf(GetRuntime());
  // Encoded on the main loop, so quickly: a thorough pass would stall the frame for a tenth of a
  // second. The gallery's copy is encoded thoroughly off the main loop.
  const std::vector<std::uint8_t> png =
      platform::EncodePng(*photo, false, platform::PngEffort::Quick);
  // An empty result means the encoding failed. The test comes first so that no empty file is
  // written, and since WriteFile has not run then, the log line below supplies its own text in
  // place of `error`.
  if (png.empty() || !folder.WriteFile(ScreenshotName, png, &error)) {
    GetLog().Error("[PortalMediator] the photo file was not written: " +
                   (png.empty() ? std::string("the photo could not be encoded") : error));
    // Sharing must not hand over the photo before this one.
    folder.Remove(ScreenshotName);
  }
  // Set even when the file was not written, because SaveScreenShot works from this texture and not
  // from the file.
  screenshotTex = photo;
  if (screenshotImage != nullptr) {
    if (auto* view = screenshotImage->GetComponent<platform::RawImage>()) view->SetTexture(photo);
    screenshotImage->SetActive(true);
  }
  if (shareScreen != nullptr) shareScreen->ShowScreen.Raise();
  if (captureSection != nullptr) captureSection->HideScreen.Raise();
}

// The gallery either refuses at once, returning the reason, or answers later through the callback.
// The wording is filled in before the outcome is known, but ShowSavedMessage, which fades it in,
// runs only on success. After a failure or refusal the review panel stays open, so the user can
// try again.
void PortalMediator::SaveScreenShot() {
  platform::Runtime& runtime = GetRuntime();
  if (mediaSavedText != nullptr) {
    mediaSavedText->GetObject().SetActive(true);
    const portal* document = Document(runtime);
    mediaSavedText->SetText(document != nullptr ? document->mediaSavedText : std::string());
  }
  auto& gallery = runtime.GetContext().Get<platform::PhotoGallery>();
  const auto refused = gallery.Save(
      runtime, *this, screenshotTex, GalleryAlbum, [this](bool success, const std::string& text) {
        // A gallery that says it did not save is a failure like any other: no "saved" message.
        if (!success) {
          GetLog().Error("[PortalMediator] the gallery did not save the photo: " + text);
          return;
        }
        GetLog().Info("[PortalMediator] photo saved: " + text);
        Track("PHOTO_DOWNLOAD", MainCameraPage);
        ShowSavedMessage();
        BackToCapture();
      });
  if (refused) GetLog().Error("[PortalMediator] the photo was not saved: " + *refused);
}

// Fades the text in, holds it and fades it out, each stage started by the end of the one before:
// 0.25 + 1 + 0.25 = 1.5 seconds in all.
void PortalMediator::ShowSavedMessage() {
  if (mediaSavedText == nullptr) return;
  // The callbacks hold the text and the tween system but not `this`, so the chain does not use the
  // mediator once it has started.
  platform::Text* message = mediaSavedText;
  platform::TweenSystem& tweens = GetRuntime().GetSystem<platform::TweenSystem>();
  platform::Fade(*message, 1, SavedFadeSeconds).OnComplete([message, &tweens] {
    // The hold is a tween whose setter does nothing; only its duration counts. It is given the
    // text as its owner, not the mediator.
    tweens
        .Value(
            0, 1, SavedHoldSeconds, [](float) {}, platform::TweenOwner(*message))
        .OnComplete([message] { platform::Fade(*message, 0, SavedFadeSeconds); });
  });
}

// The file decides, not screenshotTex: TakeSnapshot removes the file when writing fails, so a
// missing file means the current photo cannot be shared. The return to the capture panel does not
// depend on the share result, which is only logged.
void PortalMediator::ShareScreenShot() {
  platform::Runtime& runtime = GetRuntime();
  if (platform::PersistentDataOf(runtime).Exists(ScreenshotName)) {
    platform::Log& log = GetLog();
    runtime.GetContext().Get<platform::ShareSheet>().Share(
        runtime, *this, {screenShotPath, ShareSubject, ""},
        [&log](platform::ShareResult result, const std::string& target) {
          log.Info("Share result: " + std::string(platform::ShareResultName(result)) +
                   ", selected app: " + target);
        });
    runtime.CollectGarbage();
  } else {
    runtime.CollectGarbage();
    GetLog().Error(ShareErrorMessage);
  }
  BackToCapture();
}

void PortalMediator::DeleteScreenShot() {
  Track("PHOTO_DELETED", MainCameraPage);
  BackToCapture();
}

void PortalMediator::BackToCapture() {
  if (shareScreen != nullptr) shareScreen->HideScreen.Raise();
  if (captureSection != nullptr) captureSection->ShowScreen.Raise();
}

void PortalMediator::OnClickBookATour() {
  const portal* document = Document(GetRuntime());
  // Without a document, or with an absent or empty link, the press does nothing.
  if (document == nullptr || !document->bookATour.cta || document->bookATour.cta->empty()) return;
  platform::OpenUrl(GetRuntime(), *document->bookATour.cta);
}

void PortalMediator::OnClickSponsor() {
  const portal* document = Document(GetRuntime());
  if (document == nullptr || !document->sponsor.cta) return;
  platform::OpenUrl(GetRuntime(), *document->sponsor.cta);
}

// The quit request comes last, so the page end is reported and unreferenced assets are released
// before the exit is asked for.
void PortalMediator::Back() {
  platform::Runtime& runtime = GetRuntime();
  if (auto* bridge = NativeAnalytics::Instance(runtime)) bridge->PageEnd(bridge->SESSION_KEY3);
  runtime.ReleaseUnreferencedAssets();
  runtime.CollectGarbage();
  runtime.RequestQuit();
}

// Without a NativeAnalytics bridge the event is dropped silently, so callers need no check of
// their own.
void PortalMediator::Track(std::string_view typeMinor, std::string_view resourceMajor) {
  if (auto* bridge = NativeAnalytics::Instance(GetRuntime())) {
    bridge->TrackCustomWithResource(Portal, typeMinor, resourceMajor, "");
  }
}

// The photo is written as its size, such as "1170x2532", or as null before the first capture; its
// pixels are left out.
void PortalMediator::WriteState(platform::StateWriter& writer) const {
  writer.Field("configURL", configURL);
  writer.Field("screenShotPath", screenShotPath);
  if (screenshotTex) {
    writer.Field("screenshotTex", std::to_string(screenshotTex->Width()) + "x" +
                                      std::to_string(screenshotTex->Height()));
  } else {
    writer.NullField("screenshotTex");
  }
}

}  // namespace touchline::ARPortalSubmodule
