#pragma once

#include "module/common/DeviceClass.h"

namespace touchline {

// The picture of `holder` for `deviceClass`, for the components that keep one picture per
// device class in fields named after the classes (iphonex, ipad, …, android).
template <class Holder>
const auto& PictureFor(const Holder& holder, DeviceClass deviceClass) {
  switch (deviceClass) {
    case DeviceClass::IPhoneX:
      return holder.iphonex;
    case DeviceClass::IPhone6p7p:
      return holder.iphone6p7p;
    case DeviceClass::IPhone67:
      return holder.iphone67;
    case DeviceClass::IPhone5:
      return holder.iphone5;
    case DeviceClass::IPhone4:
      return holder.iphone4;
    case DeviceClass::IPad:
      return holder.ipad;
    case DeviceClass::IPadRetina:
      return holder.ipadretina;
    case DeviceClass::Android:
      break;
  }
  return holder.android;
}

// Sets every device class's field of `holder` to `pictureOf(deviceClass)`.
template <class Holder, class PictureOf>
void SetPictures(Holder& holder, PictureOf pictureOf) {
  holder.iphonex = pictureOf(DeviceClass::IPhoneX);
  holder.iphone6p7p = pictureOf(DeviceClass::IPhone6p7p);
  holder.iphone67 = pictureOf(DeviceClass::IPhone67);
  holder.iphone5 = pictureOf(DeviceClass::IPhone5);
  holder.iphone4 = pictureOf(DeviceClass::IPhone4);
  holder.ipad = pictureOf(DeviceClass::IPad);
  holder.ipadretina = pictureOf(DeviceClass::IPadRetina);
  holder.android = pictureOf(DeviceClass::Android);
}

}  // namespace touchline
