/*
 * Checks how a screen size or a width-to-height ratio is turned into a device class, and which
 * strings belong to a class. One table passes whole screen sizes through DeviceClassForScreen;
 * another feeds ratios at and just beyond the bounds straight into DeviceClassForRatio.
 */
#include "module/common/DeviceClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace touchline {
namespace {

struct ScreenCase {
  int width;
  int height;
  std::string name;
};

TEST(DeviceClass, ScreensOfTheKnownPhonesAndTabletsGetTheirClass) {
  // The class is chosen from the reduced ratio, not from the raw quotient. 750 / 1334 is about
  // 0.5622, which would land in the iphone6p7p range, but the size reduces to 9:16 = 0.5625 and so
  // gives iphone67.
  const std::vector<ScreenCase> cases = {
      {1080, 1920, "iphone67"},  // 9:16 = 0.5625
      {1125, 2436, "iphonex"},   // 6:13
      {640, 1136, "iphone5"},    // 40:71
      {640, 960, "iphone4"},     // 2:3
      {1536, 2048, "ipad"},      // 3:4
      {2048, 1536, "ipad"},      // landscape
      {1000, 1000, "ipad"},      // square
      {750, 1334, "iphone67"},   // reduces to 9:16
      {0, 0, "android"},         // no ratio
  };
  for (const ScreenCase& c : cases) {
    EXPECT_EQ(DeviceClassName(DeviceClassForScreen(c.width, c.height)), c.name)
        << c.width << "x" << c.height;
  }
}

struct RatioCase {
  float ratio;
  DeviceClass expected;
};

// The bounds are float literals; a double comparison would move 0.5624f and 0.6f to the
// next class, because their float values lie just above the decimals.
TEST(DeviceClass, ThresholdsAreTheSinglePrecisionDecimalsInclusiveAbove) {
  // nextafter yields the very next float, so each such pair pins a bound with no value in between.
  // The bound itself belongs to the lower range: 0.5f is still IPhoneX, the next float is
  // IPhone6p7p. NAN compares false with every bound and has to end up as Android.
  const std::vector<RatioCase> cases = {
      {0.5f, DeviceClass::IPhoneX},
      {std::nextafter(0.5f, 1.0f), DeviceClass::IPhone6p7p},
      {0.5624f, DeviceClass::IPhone6p7p},
      {std::nextafter(0.5624f, 1.0f), DeviceClass::IPhone67},
      {0.5626f, DeviceClass::IPhone67},
      {std::nextafter(0.5626f, 1.0f), DeviceClass::Android},  // the gap up to 0.563
      {0.5628f, DeviceClass::Android},
      {0.563f, DeviceClass::Android},
      {std::nextafter(0.563f, 1.0f), DeviceClass::IPhone5},
      {0.6f, DeviceClass::IPhone5},
      {std::nextafter(0.6f, 1.0f), DeviceClass::IPhone4},
      {0.7f, DeviceClass::IPhone4},
      {std::nextafter(0.7f, 1.0f), DeviceClass::IPad},
      {0.0f, DeviceClass::IPhoneX},
      {NAN, DeviceClass::Android},
  };
  for (const RatioCase& c : cases) {
    EXPECT_EQ(DeviceClassForRatio(c.ratio), c.expected) << c.ratio;
  }
}

TEST(DeviceClass, NamesFileNamesAndUrlPiecesAgree) {
  // Both arrays are read with the same index, so a new class must be added at the same position in
  // each. IPadRetina is covered here only; neither table above expects it.
  const DeviceClass all[] = {
      DeviceClass::IPhoneX, DeviceClass::IPhone6p7p, DeviceClass::IPhone67,   DeviceClass::IPhone5,
      DeviceClass::IPhone4, DeviceClass::IPad,       DeviceClass::IPadRetina, DeviceClass::Android};
  const std::string names[] = {"iphonex", "iphone6p7p", "iphone67",   "iphone5",
                               "iphone4", "ipad",       "ipadretina", "android"};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    EXPECT_EQ(DeviceClassName(all[i]), names[i]);
    EXPECT_EQ(DeviceClassFileName(all[i]), names[i] + ".png");
    EXPECT_EQ(DeviceClassUrlPiece(all[i]), names[i] + ".");
  }
}

}  // namespace
}  // namespace touchline
