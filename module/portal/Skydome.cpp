/*
 * Puts either a downloaded picture or a video on the dome, as the portal configuration chooses.
 * Start only finds the player and subscribes to events. OnConfigReady then takes one of two paths:
 * it requests the picture, which comes back through OnImageDownloadingDone, or it gives the
 * address to the player and prepares it. Playing is a separate step, driven by PlaySkydomeVideo.
 */
#include "module/portal/Skydome.h"

#include "module/portal/Config.h"
#include "module/portal/ImageDownloader.h"
#include "platform/json/StateWriter.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Material.h"
#include "platform/runtime/Log.h"

namespace touchline::ARPortalSubmodule {

void Skydome::Start() {
  platform::Runtime& runtime = GetRuntime();
  videoPlayer = GetComponent<platform::VideoPlayer>();
  if (ImageDownloader* downloader = ImageDownloader::Instance(runtime)) {
    downloader->ImageDownloadingDone.Subscribe(
        *this, [this](const std::string& url) { OnImageDownloadingDone(url); });
  }
  if (Config* config = Config::Instance(runtime)) {
    config->ConfigReady.Subscribe(*this, [this] { OnConfigReady(); });
  }
  PlaySkydomeVideo.Subscribe(*this, [this] {
    // Checked when the event fires, so raising it on a dome without a player does nothing.
    if (videoPlayer) videoPlayer->Play();
  });
  if (videoPlayer) {
    videoPlayer->errorReceived.Subscribe(
        *this, [this](platform::VideoPlayer&, const std::string& message) {
          GetLog().Warning(PlayErrorPrefix + message);
        });
  }
}

void Skydome::OnConfigReady() {
  const Config* config = Config::Instance(GetRuntime());
  if (config == nullptr || !config->ConfigModel) return;
  const portal& settings = config->ConfigModel->portal;
  if (!settings.isSkydomeVideo) {
    if (ImageDownloader* downloader = ImageDownloader::Instance(GetRuntime())) {
      downloader->DownloadTexture2DFromURL(settings.skydomeImage);
    }
    return;
  }
  if (videoPlayer == nullptr) {
    GetLog().Error("[Skydome] the dome has no video player");
    return;
  }
  // A missing address becomes an empty one, and Prepare is still called.
  videoPlayer->SetUrl(settings.skydomeVideo.value_or(""));
  videoPlayer->Prepare();
}

void Skydome::OnImageDownloadingDone(const std::string& url) {
  const Config* config = Config::Instance(GetRuntime());
  if (config == nullptr || !config->ConfigModel || skydomeMat == nullptr) return;
  const portal& settings = config->ConfigModel->portal;
  // The event carries whichever address has finished, so arrivals other than the dome's own
  // picture are dropped here.
  if (settings.isSkydomeVideo || settings.skydomeImage != url) return;
  const auto& lookup = ImageDownloader::SeverAssets(GetRuntime());
  if (auto found = lookup.find(url); found != lookup.end()) {
    skydomeMat->SetTexture("_MainTex", found->second);
  }
}

// Both fields are written even when nothing is set, as empty strings.
void Skydome::WriteState(platform::StateWriter& writer) const {
  const auto texture = skydomeMat ? skydomeMat->GetTexture("_MainTex") : nullptr;
  writer.Field("picture", texture ? texture->name : "");
  writer.Field("video", videoPlayer ? videoPlayer->Url() : "");
}

}  // namespace touchline::ARPortalSubmodule
