#include "module/match/ui/FallbackPictures.h"

#include <string>

#include "module/match/ui/ServerLoadImage.h"

namespace touchline {
namespace {

struct Look {
  int width;
  int height;
  platform::Color32 fill;
};

// Sizes follow each class's screen shape at a height of 64 pixels.
Look LookOf(DeviceClass deviceClass) {
  // Widths are rounded from the aspect ratio: 3:4 gives 64 * 3 / 4 = 48, and 9:16 gives 36.
  switch (deviceClass) {
    case DeviceClass::IPhoneX:
      return {30, 64, {0x1f, 0x3a, 0x93, 0xff}};
    case DeviceClass::IPhone6p7p:
      return {36, 64, {0x0e, 0x7c, 0x61, 0xff}};
    case DeviceClass::IPhone67:
      return {36, 64, {0x8e, 0x24, 0xaa, 0xff}};
    case DeviceClass::IPhone5:
      return {36, 64, {0xc6, 0x28, 0x28, 0xff}};
    case DeviceClass::IPhone4:
      return {43, 64, {0xef, 0x6c, 0x00, 0xff}};
    case DeviceClass::IPad:
      return {48, 64, {0x00, 0x83, 0x8f, 0xff}};
    case DeviceClass::IPadRetina:
      return {48, 64, {0x55, 0x8b, 0x2f, 0xff}};
    // Android leaves the switch for the last return, which also serves a value outside the enum,
    // so there is a result in every case.
    case DeviceClass::Android:
      break;
  }
  return {36, 64, {0x4e, 0x34, 0x2e, 0xff}};
}

}  // namespace

std::shared_ptr<platform::Texture2D> MakeFallbackPicture(DeviceClass deviceClass) {
  const Look look = LookOf(deviceClass);
  constexpr int Frame = 2;
  constexpr platform::Color32 FrameColour{0xf5, 0xf5, 0xf5, 0xff};
  auto texture = std::make_shared<platform::Texture2D>(look.width, look.height);
  for (int y = 0; y < look.height; ++y) {
    for (int x = 0; x < look.width; ++x) {
      // With Frame 2 and width 36, columns 0, 1, 34 and 35 are frame.
      const bool edge =
          x < Frame || y < Frame || x >= look.width - Frame || y >= look.height - Frame;
      texture->SetPixel(x, y, edge ? FrameColour : look.fill);
    }
  }
  texture->wrapMode = platform::TextureWrapMode::Clamp;
  texture->name = "fallback-" + std::string(DeviceClassName(deviceClass));
  return texture;
}

void SetBuiltInFallbacks(ServerLoadImage& image) {
  image.SetFallbacks(MakeFallbackPicture);
}

}  // namespace touchline
