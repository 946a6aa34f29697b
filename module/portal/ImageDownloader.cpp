#include "module/portal/ImageDownloader.h"

#include <utility>

#include "module/common/ImageCache.h"
#include "module/common/PictureDecoding.h"
#include "module/common/Settings.h"
#include "platform/json/StateWriter.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"

namespace touchline::ARPortalSubmodule {
namespace {

struct PortalAssets {
  ImageDownloader::AssetLookup lookup;
};

// Takes a URL off the in-flight list however its request ends, so that an abandoned download
// (the downloader switched off) does not keep later requests waiting for good.
class InFlight {
 public:
  InFlight(std::set<std::string, std::less<>>& downloading, std::string url)
      : downloading(downloading), url(std::move(url)) {
    this->downloading.insert(this->url);
  }
  ~InFlight() { downloading.erase(url); }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  std::set<std::string, std::less<>>& downloading;
  std::string url;
};

void Prepare(platform::Texture2D& texture, const std::string& url) {
  texture.wrapMode = platform::TextureWrapMode::Clamp;
  texture.name = url;
}

}  // namespace

ImageDownloader::AssetLookup& ImageDownloader::SeverAssets(platform::Runtime& runtime) {
  return runtime.GetContext().Get<PortalAssets>().lookup;
}

void ImageDownloader::Start() {
  // The lookup outlives the scene, but every portal start begins without pictures.
  SeverAssets(GetRuntime()) = AssetLookup{};
}

platform::TaskId ImageDownloader::DownloadTexture2DFromURL(std::optional<std::string> url) {
  return StartTask(Request(std::move(url)));
}

platform::Task ImageDownloader::Request(std::optional<std::string> url) {
  if (!url || url->empty()) {
    co_await platform::NextFrame();
    if (url) ImageDownloadingDone.Raise(*url);
    co_return;
  }
  platform::Runtime& runtime = GetRuntime();
  bool waited = false;
  while (downloading.contains(*url)) {
    waited = true;
    co_await platform::WaitUntil([this, &url] { return !downloading.contains(*url); });
  }
  if (SeverAssets(runtime).contains(*url)) {
    ImageDownloadingDone.Raise(*url);
    // Filled while this request waited for the other one: that is an arrival seen late.
    if (waited) CheckAllDownloaded();
    co_return;
  }
  switch (TakeFromCache(*url)) {
    case Cached::Taken:
      ++ImageDownloaded;
      CheckAllDownloaded();
      co_return;
    case Cached::Refused:
      // As a failed download: not counted, and not fetched only to be refused again.
      CheckAllDownloaded();
      co_return;
    case Cached::Missing:
      break;
  }

  std::shared_ptr<platform::Texture2D> texture;
  {
    InFlight pending(downloading, *url);
    platform::HttpResponse reply =
        co_await runtime.GetSystem<platform::HttpClient>().GetImage(*url);
    DecodedPicture decoded;
    if (!reply.Succeeded()) {
      GetLog().Error(reply.error + "- " + *url);
    } else if (decoded = DecodePicture(runtime, reply.Bytes(), PictureShown::OnTheScreen,
                                       "[ImageDownloader]", *url);
               !decoded.texture && !decoded.refused) {
      // A body that is no picture must not reach the lookup, nor replace a cached picture.
      GetLog().Error("[ImageDownloader] not a picture (" + std::to_string(reply.body.size()) +
                     " bytes)- " + *url);
    }
    texture = std::move(decoded.texture);
  }
  if (texture) {
    Prepare(*texture, *url);
    AssetLookup& lookup = SeverAssets(runtime);
    if (lookup.contains(*url)) {
      ImageDownloadingDone.Raise(*url);
    } else {
      lookup.emplace(*url, texture);
      ImageDownloadingDone.Raise(*url);
      if (const auto& saves = runtime.GetContext().Get<platform::Stores>().saves) {
        // Saving replaces the old entry in one step, so no moment is left without a picture.
        ImageCache::Save(*saves, *url, texture->sourceBytes,
                         runtime.GetContext().Get<Settings>().pictureCacheBytes);
      }
      ++ImageDownloaded;
    }
  }
  CheckAllDownloaded();
}

ImageDownloader::Cached ImageDownloader::TakeFromCache(const std::string& url) {
  platform::Runtime& runtime = GetRuntime();
  const auto& saves = runtime.GetContext().Get<platform::Stores>().saves;
  if (!saves) return Cached::Missing;
  const std::string key = ImageCache::KeyFor(url);
  std::optional<std::vector<std::uint8_t>> bytes = saves->LoadBytes(key);
  if (!bytes) return Cached::Missing;
  DecodedPicture decoded =
      DecodePicture(runtime, *bytes, PictureShown::OnTheScreen, "[ImageDownloader]", url);
  if (decoded.refused) return Cached::Refused;
  std::shared_ptr<platform::Texture2D> texture = std::move(decoded.texture);
  if (!texture) {
    // A damaged entry would hide the picture until the tag changes; fetch it again instead.
    GetLog().Warning("[ImageDownloader] dropping an unreadable cached picture of " + url);
    saves->Delete(key);
    return Cached::Missing;
  }
  Prepare(*texture, url);
  SeverAssets(runtime).emplace(url, std::move(texture));
  ImageDownloadingDone.Raise(url);
  return Cached::Taken;
}

void ImageDownloader::CheckAllDownloaded() {
  if (ImageDownloaded < TotalImages || isDownloadImageTiggred) return;
  isDownloadImageTiggred = true;
  AllImagesDownloaded.Raise();
  GetLog().Info(AllDownloadedMessage);
}

void ImageDownloader::WriteState(platform::StateWriter& writer) const {
  writer.Field("TotalImages", TotalImages);
  writer.Field("ImageDownloaded", ImageDownloaded);
  writer.Field("allImagesDownloaded", isDownloadImageTiggred);
  writer.BeginArray("downloading");
  for (const std::string& url : downloading) writer.Element(url);
  writer.End();
}

}  // namespace touchline::ARPortalSubmodule
