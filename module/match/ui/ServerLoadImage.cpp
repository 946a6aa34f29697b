/*
 * Ties one picture URL to the texture image on the same object. Setting the URL looks in the
 * shared lookup at once, and the downloader's arrival event looks again when that same URL comes
 * in. SetAssetUrl stores the URL before it starts the download, so the arrival can be matched.
 */
#include "module/match/ui/ServerLoadImage.h"

#include "module/match/data/MultipleScreenAssets.h"
#include "module/match/ui/ImageDownloader.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RawImage.h"

namespace touchline {

void ServerLoadImage::Start() {
  if (auto* own = GetComponent<platform::RawImage>()) rawImage = platform::MakeWeak(*own);
  if (ImageDownloader* downloader = ImageDownloader::Instance(GetRuntime())) {
    downloader->ImageDownloadingDone.Subscribe(
        *this, [this](const std::string& url) { OnImageDownloadingDone(url); });
  } else {
    GetLog().Warning("[ServerLoadImage] no ImageDownloader in the scene; arrivals go unseen");
  }
  platform::RawImage* image = rawImage.Get();
  if (offlineMode && image != nullptr) image->SetTexture(Fallback(CurrentDeviceClass()));
}

void ServerLoadImage::ImageURL(std::string url) {
  imageURL = std::move(url);
  ShowIfDownloaded();
}

void ServerLoadImage::SetAssetUrl(const MultipleScreenAssets& assets) {
  // Nothing is put between the two parts, so any separator must already be in one of them.
  ImageURL(assets.parentUrl + std::string(DeviceClassFileName(CurrentDeviceClass())));
  ImageDownloader* downloader = ImageDownloader::Instance(GetRuntime());
  if (downloader == nullptr) {
    GetLog().Warning("[ServerLoadImage] no ImageDownloader in the scene; nothing requested");
    return;
  }
  StartTask(downloader->GetTexture2DFromURL(imageURL));
}

DeviceClass ServerLoadImage::CurrentDeviceClass() const {
  const platform::Screen& screen = GetRuntime().GetScreen();
  return DeviceClassForScreen(screen.width, screen.height);
}

// An arrival for a URL that has since been replaced is ignored.
void ServerLoadImage::OnImageDownloadingDone(const std::string& url) {
  if (url == imageURL) ShowIfDownloaded();
}

// Without an image or a lookup entry, the texture stays as it is, such as the fallback from Start.
// rawImage is empty until Start has run.
void ServerLoadImage::ShowIfDownloaded() {
  platform::RawImage* image = rawImage.Get();
  if (image == nullptr) return;
  const PictureLookup& lookup = ImageDownloader::UltimateHeadshotLookup(GetRuntime());
  if (auto found = lookup.find(imageURL); found != lookup.end()) image->SetTexture(found->second);
}

}  // namespace touchline
