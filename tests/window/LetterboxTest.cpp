#include "platform/window/Letterbox.h"

#include <gtest/gtest.h>

namespace touchline::testing {
namespace {

using platform::Letterbox;

constexpr float Portrait = 9.0f / 16.0f;

TEST(LetterboxTest, TheScreenKeepsItsShapeCentredInAnyWindow) {
  struct Case {
    int width, height;
    Letterbox box;
  };
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},
      {1000, 640, {320, 0, 360, 640}},    // landscape: navy left and right
      {1400, 1000, {418, 0, 563, 1000}},  // 562.5 rounds up
      {1000, 1000, {218, 0, 563, 1000}},  // square
      {420, 1000, {0, 126, 420, 747}},    // taller than a phone: navy above and below
      {607, 1080, {0, 0, 607, 1080}},     // a pixel off the shape: taken whole
      {0, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Letterbox::Fit(c.width, c.height, Portrait), c.box) << c.width << "x" << c.height;
  }
}

TEST(LetterboxTest, WindowPixelsMapIntoTheScreenAndPressesBesideItAreOutside) {
  const Letterbox box = Letterbox::Fit(1000, 640, Portrait);
  EXPECT_EQ(box.ToScreen({320, 0}), (platform::Vector2{0, 0}));
  EXPECT_EQ(box.ToScreen({500, 320}), (platform::Vector2{180, 320}));
  EXPECT_TRUE(box.Contains({321, 10}));
  EXPECT_TRUE(box.Contains({679, 639}));
  EXPECT_FALSE(box.Contains({100, 320}));  // the navy at the left
  EXPECT_FALSE(box.Contains({680, 320}));  // and at the right
  const Letterbox tall = Letterbox::Fit(420, 1000, Portrait);
  EXPECT_FALSE(tall.Contains({210, 100}));  // below the screen
  EXPECT_EQ(tall.ToScreen({210, 126}), (platform::Vector2{210, 0}));
}

}  // namespace
}  // namespace touchline::testing
