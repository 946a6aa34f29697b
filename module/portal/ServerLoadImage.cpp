/*
 * Gives an object a picture by URL. A setter stores the URL and asks the shared ImageDownloader
 * for it; the downloader announces finished URLs, and the instance whose current URL matches takes
 * the texture from the shared lookup and shows it.
 */
#include "module/portal/ServerLoadImage.h"

#include "module/portal/ConfigModel.h"
#include "module/portal/ImageDownloader.h"
#include "platform/json/StateWriter.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RawImage.h"

namespace touchline::ARPortalSubmodule {

void ServerLoadImage::Awake() {
  if (auto* own = GetComponent<platform::RawImage>()) rawImage = platform::MakeWeak(*own);
  if (ImageDownloader* downloader = ImageDownloader::Instance(GetRuntime())) {
    downloader->ImageDownloadingDone.Subscribe(
        *this, [this](const std::string& url) { OnImageDownloadingDone(url); });
  } else {
    GetLog().Warning("[ServerLoadImage] no ImageDownloader in the scene; arrivals go unseen");
  }
  platform::RawImage* image = rawImage.Get();
  // The fallback goes on before the check below, so a picture that has already been downloaded
  // replaces it and not the reverse.
  if (offlineMode && image != nullptr) image->SetTexture(Fallback(CurrentDeviceClass()));
  // A URL given before creation (a template filled in by its builder) missed its announcement.
  if (imageURL) OnImageDownloadingDone(*imageURL);
}

void ServerLoadImage::ImageURL(std::optional<std::string> url) {
  // Stored before the request, because an arrival is compared with imageURL. The request then
  // reads the member, as the argument has been moved from.
  imageURL = std::move(url);
  Request(imageURL);
}

void ServerLoadImage::SetAssetUrl(std::optional<std::string> url) {
  ImageURL(url);
  Request(url);
}

void ServerLoadImage::SetAssetUrl(const MultipleScreenAssets& assets) {
  // Without a prefix there is no picture to name; "iphonex.png" alone would be no URL.
  if (!assets.url) {
    SetAssetUrl(std::optional<std::string>());
    return;
  }
  // With url "pics/door_", piece "iphonex." and format "png" this asks for
  // "pics/door_iphonex.png"; the piece brings its own dot.
  SetAssetUrl(*assets.url + std::string(DeviceClassUrlPiece(CurrentDeviceClass())) + assets.format);
}

void ServerLoadImage::SetAsserUrl3D(std::optional<std::string> url, std::string property) {
  // Both are set before the request, since Show reads them when the picture arrives.
  textureName = std::move(property);
  is3D = true;
  ImageURL(std::move(url));
}

void ServerLoadImage::Request(const std::optional<std::string>& url) {
  ImageDownloader* downloader = ImageDownloader::Instance(GetRuntime());
  if (downloader == nullptr) {
    GetLog().Warning("[ServerLoadImage] no ImageDownloader in the scene; nothing requested");
    return;
  }
  downloader->DownloadTexture2DFromURL(url);
}

void ServerLoadImage::OnImageDownloadingDone(const std::string& url) {
  // Skips other instances' pictures and also a late arrival for a URL this one has since replaced.
  if (!imageURL || url != *imageURL) return;
  const ImageDownloader::AssetLookup& lookup = ImageDownloader::SeverAssets(GetRuntime());
  auto found = lookup.find(url);
  // Awake calls this without an announcement, so the picture may not be there yet; what is showing
  // then stays.
  if (found == lookup.end()) return;
  shownURL = url;
  Show(found->second);
}

void ServerLoadImage::Show(const std::shared_ptr<platform::Texture2D>& texture) {
  if (is3D) {
    if (auto* renderer = GetComponent<platform::MeshRenderer>()) {
      renderer->GetMaterial().SetTexture(textureName, texture);
    } else {
      GetLog().Warning("[ServerLoadImage] no mesh renderer on " + GetObject().Name() +
                       " for its 3D picture");
    }
    return;
  }
  platform::RawImage* image = rawImage.Get();
  if (image == nullptr) return;
  image->SetTexture(texture);
  onImageSet.Raise();
}

DeviceClass ServerLoadImage::CurrentDeviceClass() const {
  const platform::Screen& screen = GetRuntime().GetScreen();
  return DeviceClassForScreen(screen.width, screen.height);
}

void ServerLoadImage::WriteState(platform::StateWriter& writer) const {
  if (imageURL) {
    writer.Field("imageURL", *imageURL);
  } else {
    writer.NullField("imageURL");
  }
  // After a URL change shownURL still names the old picture, so this is false until the new one
  // arrives. The has_value test matters because two empty optionals compare equal.
  writer.Field("pictureShown", shownURL.has_value() && shownURL == imageURL);
  if (is3D) writer.Field("textureName", textureName);
}

}  // namespace touchline::ARPortalSubmodule
