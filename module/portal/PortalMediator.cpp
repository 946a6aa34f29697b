#include "module/portal/PortalMediator.h"

#include <utility>

#include "module/common/ImageCache.h"
#include "module/common/Settings.h"
#include "module/match/ui/GameScreen.h"
#include "module/portal/Config.h"
#include "module/portal/HintScreen.h"
#include "module/portal/ImageDownloader.h"
#include "module/portal/LoadingScreen.h"
#include "module/portal/NativeAnalytics.h"
#include "module/portal/OnboardingScreen.h"
#include "module/portal/ServerLoadImage.h"
#include "platform/json/JsonParser.h"
#include "platform/json/StateWriter.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/RawImage.h"

namespace touchline::ARPortalSubmodule {
namespace {

constexpr const char* Portal = "AR_PORTAL";

// The last piece of the URL split at '/', which names the request in the log.
std::string_view RequestLabel(std::string_view url) {
  const std::size_t slash = url.rfind('/');
  return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

}  // namespace

void PortalMediator::Start() {
  platform::Runtime& runtime = GetRuntime();
  const std::string& builtIn = runtime.GetContext().Get<Settings>().portalConfigUrl;
  const auto& preferences = runtime.GetContext().Get<platform::Stores>().preferences;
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
}

void PortalMediator::OnGetConfig() {
  StartTask(WaitForConfigRequest(configURL));
}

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
  config->ConfigReady.Raise();
}

void PortalMediator::OnConfigReady() {
  platform::Runtime& runtime = GetRuntime();
  const Config* config = Config::Instance(runtime);
  if (config == nullptr || !config->ConfigModel) return;
  const ARPortalSubmodule::portal& portal = config->ConfigModel->portal;
  // Before any picture of this start is requested, or a cached set would end loading early.
  if (ImageDownloader* downloader = ImageDownloader::Instance(runtime)) {
    downloader->TotalImages = portal.totalNumberOfImages;
  }
  for (ServerLoadImage* logo : {headerSponsor, shareScreenSponsor}) {
    if (logo != nullptr) logo->GetObject().SetActive(portal.sponsor.isActive);
  }
  const auto show = [](ServerLoadImage* image, const std::optional<std::string>& url) {
    if (image != nullptr) image->ImageURL(url);
  };
  show(headerSponsor, portal.sponsor.url);
  show(shareScreenSponsor, portal.sponsor.url);
  show(headline, portal.headline);
  show(generate, portal.generate);
  show(capture, portal.capture);
  show(portalDoorPlaceHolderImage, portal.portalDoor);
  if (onboardingScreen != nullptr) {
    onboardingScreen->Next.Subscribe(*this, [this] { OnNext(); });
  }
}

void PortalMediator::OnAllImagesDownloaded() {
  if (loadingScreen != nullptr) loadingScreen->HideScreen.Raise();
  if (onboardingScreen != nullptr) onboardingScreen->StartOnboarding();
}

void PortalMediator::OnNext() {
  if (portalDoorPlaceHolderImage != nullptr && portalDoorPlaceHolderImage->ImageURL() &&
      portalDoorMeshRenderer != nullptr) {
    platform::Material& door = portalDoorMeshRenderer->GetMaterial();
    door.EnableKeyword("_NORMALMAP");
    door.EnableKeyword("_METALLICGLOSSMAP");
    const auto* placeholder = portalDoorPlaceHolderObject != nullptr
                                  ? portalDoorPlaceHolderObject->GetComponent<platform::RawImage>()
                                  : nullptr;
    door.SetTexture("_MainTex", placeholder != nullptr ? placeholder->Texture() : nullptr);
  }
  if (hintScreen != nullptr) hintScreen->ShowScreen.Raise();
}

void PortalMediator::Back() {
  platform::Runtime& runtime = GetRuntime();
  if (auto* bridge = NativeAnalytics::Instance(runtime)) bridge->PageEnd(bridge->SESSION_KEY3);
  runtime.ReleaseUnreferencedAssets();
  runtime.CollectGarbage();
  runtime.RequestQuit();
}

void PortalMediator::Track(std::string_view typeMinor, std::string_view resourceMajor) {
  if (auto* bridge = NativeAnalytics::Instance(GetRuntime())) {
    bridge->TrackCustomWithResource(Portal, typeMinor, resourceMajor, "");
  }
}

void PortalMediator::WriteState(platform::StateWriter& writer) const {
  writer.Field("configURL", configURL);
}

}  // namespace touchline::ARPortalSubmodule
