#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "module/common/DeviceClass.h"
#include "module/common/DevicePictures.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class RawImage;
}

namespace touchline::ARPortalSubmodule {

struct MultipleScreenAssets;

// Shows a portal picture by URL: on the texture image of its object, or, in 3D mode, as a
// named texture of the material of its object's mesh renderer. Giving it a URL requests the
// picture; until it arrives a built-in fallback chosen by the screen's device class shows.
class ServerLoadImage : public platform::Component, public DevicePictures {
 public:
  // After a downloaded picture was put on the texture image (not in 3D mode).
  platform::Event<> onImageSet;
  // Show the device class's fallback when the component is created.
  bool offlineMode = true;
  std::string format;
  bool is3D = false;
  // The material property the picture goes to in 3D mode.
  std::string textureName;

  const std::optional<std::string>& ImageURL() const { return imageURL; }
  // Stores the URL and requests it; nothing is requested for an absent URL.
  void ImageURL(std::optional<std::string> url);
  // As ImageURL(url), then one more request for the same URL.
  void SetAssetUrl(std::optional<std::string> url);
  // The device class's picture: assets.url + "iphonex." (say) + assets.format.
  void SetAssetUrl(const MultipleScreenAssets& assets);
  // 3D mode, the picture going to the material property `property`.
  void SetAsserUrl3D(std::optional<std::string> url, std::string property);

  std::string_view TypeName() const override { return "ARPortalSubmodule.ServerLoadImage"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Awake() override;

 private:
  DeviceClass CurrentDeviceClass() const;
  void Request(const std::optional<std::string>& url);
  void OnImageDownloadingDone(const std::string& url);
  void Show(const std::shared_ptr<platform::Texture2D>& texture);

  platform::WeakRef<platform::RawImage> rawImage;
  std::optional<std::string> imageURL;
  // The URL of the downloaded picture now shown, if any.
  std::optional<std::string> shownURL;
};

}  // namespace touchline::ARPortalSubmodule
