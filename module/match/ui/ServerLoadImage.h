#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "module/common/DeviceClass.h"
#include "module/common/DevicePictures.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class RawImage;
}

namespace touchline {

struct MultipleScreenAssets;

// Shows a downloaded picture on the texture image of its object, and until one arrives a
// built-in fallback chosen by the screen's device class.
class ServerLoadImage : public platform::Component, public DevicePictures {
 public:
  std::string_view TypeName() const override { return "ServerLoadImage"; }

  const std::string& ImageURL() const { return imageURL; }
  // Shows the picture at once if it is already in the lookup; it does not request it.
  void ImageURL(std::string url);

  // Shows and requests the device class's picture below assets.parentUrl.
  void SetAssetUrl(const MultipleScreenAssets& assets);

  // Show the device class's fallback when the component starts.
  bool offlineMode = true;

 protected:
  void Start() override;

 private:
  DeviceClass CurrentDeviceClass() const;
  void OnImageDownloadingDone(const std::string& url);
  // Puts the lookup's picture for imageURL on the texture image, if there is one.
  void ShowIfDownloaded();

  platform::WeakRef<platform::RawImage> rawImage;
  std::string imageURL;
};

}  // namespace touchline
