#pragma once

#include <memory>

#include "module/common/DeviceClass.h"
#include "platform/render/Texture2D.h"

namespace touchline {

// One picture per device class, in fields named after the classes, as the components that
// show a built-in fallback until their download arrives keep them (set in the scene).
struct DevicePictures {
  std::shared_ptr<platform::Texture2D> android;
  std::shared_ptr<platform::Texture2D> ipad;
  std::shared_ptr<platform::Texture2D> ipadretina;
  std::shared_ptr<platform::Texture2D> iphone4;
  std::shared_ptr<platform::Texture2D> iphone5;
  std::shared_ptr<platform::Texture2D> iphone6p7p;
  std::shared_ptr<platform::Texture2D> iphone67;
  std::shared_ptr<platform::Texture2D> iphonex;

  // The picture for a class (ipadretina included, though it is never chosen).
  const std::shared_ptr<platform::Texture2D>& Fallback(DeviceClass deviceClass) const {
    switch (deviceClass) {
      case DeviceClass::IPhoneX:
        return iphonex;
      case DeviceClass::IPhone6p7p:
        return iphone6p7p;
      case DeviceClass::IPhone67:
        return iphone67;
      case DeviceClass::IPhone5:
        return iphone5;
      case DeviceClass::IPhone4:
        return iphone4;
      case DeviceClass::IPad:
        return ipad;
      case DeviceClass::IPadRetina:
        return ipadretina;
      case DeviceClass::Android:
        break;
    }
    return android;
  }

  // Sets every class's picture to `pictureOf(deviceClass)`.
  template <class PictureOf>
  void SetFallbacks(PictureOf pictureOf) {
    iphonex = pictureOf(DeviceClass::IPhoneX);
    iphone6p7p = pictureOf(DeviceClass::IPhone6p7p);
    iphone67 = pictureOf(DeviceClass::IPhone67);
    iphone5 = pictureOf(DeviceClass::IPhone5);
    iphone4 = pictureOf(DeviceClass::IPhone4);
    ipad = pictureOf(DeviceClass::IPad);
    ipadretina = pictureOf(DeviceClass::IPadRetina);
    android = pictureOf(DeviceClass::Android);
  }
};

}  // namespace touchline
