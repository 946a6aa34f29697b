#pragma once

#include <string_view>

namespace touchline {

// The screen families that pictures come in, one variant each. Chosen from the screen ratio;
// IPadRetina exists as a picture slot but is never chosen.
enum class DeviceClass {
  IPhoneX,
  IPhone6p7p,
  IPhone67,
  IPhone5,
  IPhone4,
  IPad,
  IPadRetina,
  Android
};

// The class for a reduced ratio width / height (AspectRatio::Value()). Ratios in the gap just
// above 9:16, and NaN, fall to Android.
DeviceClass DeviceClassForRatio(float ratio);
// The class for a screen in pixels; a screen without a ratio is Android.
DeviceClass DeviceClassForScreen(int width, int height);

// "iphonex"
std::string_view DeviceClassName(DeviceClass deviceClass);
// "iphonex.png", the built-in file name of a picture variant.
std::string_view DeviceClassFileName(DeviceClass deviceClass);
// "iphonex.", the piece between a picture URL's prefix and its format.
std::string_view DeviceClassUrlPiece(DeviceClass deviceClass);

}  // namespace touchline
