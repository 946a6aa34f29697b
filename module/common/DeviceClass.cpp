/*
 * Sorts a screen into a picture family and supplies the strings that select that family's picture.
 * A screen size is first reduced to a ratio, which is then compared with rising bounds; the three
 * string functions all read one table. Nothing is kept between calls, and the returned views point
 * at literals, so they stay valid for the whole run.
 */
#include "module/common/DeviceClass.h"

#include "module/common/AspectRatio.h"

namespace touchline {
namespace {

struct Names {
  std::string_view name;
  std::string_view fileName;
  std::string_view urlPiece;
};

Names NamesOf(DeviceClass deviceClass) {
  switch (deviceClass) {
    case DeviceClass::IPhoneX:
      return {"iphonex", "iphonex.png", "iphonex."};
    case DeviceClass::IPhone6p7p:
      return {"iphone6p7p", "iphone6p7p.png", "iphone6p7p."};
    case DeviceClass::IPhone67:
      return {"iphone67", "iphone67.png", "iphone67."};
    case DeviceClass::IPhone5:
      return {"iphone5", "iphone5.png", "iphone5."};
    case DeviceClass::IPhone4:
      return {"iphone4", "iphone4.png", "iphone4."};
    case DeviceClass::IPad:
      return {"ipad", "ipad.png", "ipad."};
    case DeviceClass::IPadRetina:
      return {"ipadretina", "ipadretina.png", "ipadretina."};
    case DeviceClass::Android:
      break;
  }
  // Reached for Android and for any value outside the enumeration.
  return {"android", "android.png", "android."};
}

}  // namespace

DeviceClass DeviceClassForRatio(float ratio) {
  // Float literals: the bounds are the single-precision values of these decimals.
  if (ratio <= 0.5f) return DeviceClass::IPhoneX;
  if (ratio > 0.5f && ratio <= 0.5624f) return DeviceClass::IPhone6p7p;
  if (ratio > 0.5624f && ratio <= 0.5626f) return DeviceClass::IPhone67;
  if (ratio > 0.563f && ratio <= 0.6f) return DeviceClass::IPhone5;
  if (ratio > 0.6f && ratio <= 0.7f) return DeviceClass::IPhone4;
  if (ratio > 0.7f) return DeviceClass::IPad;
  return DeviceClass::Android;
}

DeviceClass DeviceClassForScreen(int width, int height) {
  // The reduced ratio decides, not the raw one: 750 x 1334 is about 0.5622, but reduces to 9:16 =
  // 0.5625 and so becomes IPhone67 instead of IPhone6p7p.
  const std::optional<AspectRatio> ratio = AspectRatio::GetAspectRatio(width, height);
  return ratio ? DeviceClassForRatio(ratio->Value()) : DeviceClass::Android;
}

std::string_view DeviceClassName(DeviceClass deviceClass) {
  return NamesOf(deviceClass).name;
}

std::string_view DeviceClassFileName(DeviceClass deviceClass) {
  return NamesOf(deviceClass).fileName;
}

std::string_view DeviceClassUrlPiece(DeviceClass deviceClass) {
  return NamesOf(deviceClass).urlPiece;
}

}  // namespace touchline
