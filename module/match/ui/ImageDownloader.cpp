#include "module/match/ui/ImageDownloader.h"

#include "module/common/PictureDecoding.h"
#include "module/match/data/Config.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace touchline {

using platform::NextFrame;

PictureLookup& ImageDownloader::UltimateHeadshotLookup(platform::Runtime& runtime) {
  return runtime.GetContext().Get<Lookup>().map;
}

void ImageDownloader::Start() {
  // Every visit of the match game starts without pictures.
  UltimateHeadshotLookup(GetRuntime()) = PictureLookup{};
  Config* config = Config::Instance(GetRuntime());
  if (config == nullptr) {
    GetLog().Warning("[ImageDownloader] no Config in the scene; expecting the default count");
    return;
  }
  config->ConfigReady.Subscribe(*this, [this] {
    const Config* ready = Config::Instance(GetRuntime());
    if (ready != nullptr && ready->ConfigModel) {
      TotalImages = ready->ConfigModel->tarnsPredictor.totalNumberOfImages;
    }
  });
}

platform::Task ImageDownloader::GetTexture2DFromURL(std::optional<std::string> url) {
  // The task runs on the caller's component and may outlive this downloader.
  const auto self = platform::MakeWeak(*this);
  co_await NextFrame();
  if (!self) co_return;
  if (!url || url->empty()) {
    co_await NextFrame();
    if (!url || !self) co_return;
  } else if (!UltimateHeadshotLookup(GetRuntime()).contains(*url)) {
    platform::HttpResponse response =
        co_await GetRuntime().GetSystem<platform::HttpClient>().GetImage(*url);
    if (!self) co_return;
    // The error state is not consulted: an error body that is a picture is taken as one, and
    // anything that does not decode (an error page, a cut body) or is refused is neither
    // stored nor counted.
    std::shared_ptr<platform::Texture2D> texture =
        DecodePicture(GetRuntime(), response.Bytes(), PictureShown::OnTheScreen,
                      "[ImageDownloader]", *url)
            .texture;
    if (texture == nullptr) co_return;
    texture->wrapMode = platform::TextureWrapMode::Clamp;
    PictureLookup& lookup = UltimateHeadshotLookup(GetRuntime());
    // Another request for the same URL may have filled it while this one was downloading.
    if (!lookup.contains(*url)) {
      lookup.emplace(*url, std::move(texture));
      ImageDownloadingDone.Raise(*url);
      ++ImageDownloaded;
    }
  }
  CheckAllDownloaded();
}

void ImageDownloader::CheckAllDownloaded() {
  if (ImageDownloaded < TotalImages || isDownloadImageTiggred) return;
  isDownloadImageTiggred = true;
  AllImagesDownloaded.Raise();
  GetLog().Info(AllDownloadedMessage);
}

}  // namespace touchline
