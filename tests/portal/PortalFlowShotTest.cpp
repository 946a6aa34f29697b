#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "module/portal/ImageDownloader.h"
#include "tests/portal/PortalFlowFixture.h"

namespace touchline::testing {
namespace {

// What a person sees of the flow, panel by panel (kept as PNGs when TOUCHLINE_KEEP_SHOTS names a
// folder): the ready panel over the floor with the push button, the open portal, the review
// panel and the saved message. Each is checked where its panel draws.
class PortalFlowShotTest : public PortalFlowFixture {
 protected:
  static bool Near(platform::Color32 c, platform::Color32 want, int tolerance = 40) {
    return std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) <= tolerance;
  }
  // Pixels of the screen rect (origin bottom left) near `colour`.
  static int CountNear(const platform::Texture2D& picture, int x, int y, int w, int h,
                       platform::Color32 colour) {
    return w * h - InkIn(picture, x, y, w, h, colour);
  }
};

constexpr platform::Color32 Gold{0xF2, 0xB7, 0x05, 0xff}, Navy{0x0B, 0x1F, 0x3A, 0xff};

TEST_F(PortalFlowShotTest, ReadyOpenReviewAndSavedPanels) {
  OpenToInstructions();
  Tap("NextButton");
  RunFor(0.6);
  FindTheFloor();
  RunFor(0.6);
  const auto ready = Shot("portal-ready");
  ASSERT_NE(ready, nullptr);
  // The push button's gold cap stands on the floor, right of the middle.
  EXPECT_GT(CountNear(*ready, 700, 600, 300, 250, Gold), 5000);
  EXPECT_EQ(CountNear(*ready, 80, 600, 300, 250, Gold), 0);

  Tap("Generate");
  Look(0);
  // The opening video is decoded for real; the stone and the dome fade in once it plays.
  ASSERT_TRUE(RunUntil([&] { return Lines("PORTAL_GENERATED", platform::Log::Level::Info) > 0; },
                       DecodeBound));
  RunFor(1.1);
  const auto open = Shot("portal-open");
  ASSERT_NE(open, nullptr);
  EXPECT_GT(CountNear(*open, 440, 1100, 200, 100, At(*open, 540, 1150)), 15000)
      << "the dome's sky fills the door";
  Tap("Capture");
  RunFor(0.6);
  const auto review = Shot("portal-review");
  ASSERT_NE(review, nullptr);
  EXPECT_TRUE(Near(At(*review, 40, 1000), Navy)) << "the review panel covers the camera view";
  EXPECT_TRUE(Near(At(*review, 540 - 324, 1920 - 1578), Gold)) << "the Save button";
  Tap("SaveButton");
  RunFor(0.4);
  const auto saved = Shot("portal-saved");
  ASSERT_NE(saved, nullptr);
  EXPECT_GT(InkIn(*saved, 150, 1920 - 350, 780, 100, At(*saved, 100, 1920 - 290)), 200)
      << "the saved message is written on its pill";
}

// Whether `c` lies on the blend from `from` to `to`, as a word's edge does on its ground.
bool OnBlend(platform::Color32 c, platform::Color32 from, platform::Color32 to) {
  float low = 1, high = 0;
  for (const auto& [value, start, end] :
       {std::tuple{c.r, from.r, to.r}, std::tuple{c.g, from.g, to.g},
        std::tuple{c.b, from.b, to.b}}) {
    if (std::abs(end - start) < 16) {
      if (std::abs(value - start) > 12) return false;
      continue;
    }
    const float part = static_cast<float>(value - start) / static_cast<float>(end - start);
    low = std::min(low, part);
    high = std::max(high, part);
  }
  return high - low <= 0.08f;
}

// Pixels that are not the loading cover's own: its deep navy, its white words, its red
// connection warning and the blends at their edges.
int OffCoverPixels(const platform::Texture2D& picture) {
  constexpr platform::Color32 DeepNavy{0x07, 0x14, 0x26, 0xff}, White{0xff, 0xff, 0xff, 0xff},
      Red{0xE5, 0x48, 0x4D, 0xff};
  int off = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const platform::Color32 c = picture.GetPixel(x, y);
      off += !OnBlend(c, DeepNavy, White) && !OnBlend(c, DeepNavy, Red);
    }
  }
  return off;
}

// Until the start-up pictures are in, the loading cover is all there is to see: no header
// pictures over it, neither their placeholders nor the ones already downloaded. Back works.
TEST_F(PortalFlowShotTest, UntilTheCoverLiftsOnlyTheCoverShows) {
  // The splash never comes, so the cover stays while every other picture arrives.
  server->SetFault(PicturePath("portal/splash/android.png"), server::Fault{});
  Open();
  Tick();
  const auto first = Shot("portal-cover-first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OffCoverPixels(*first), 0);
  ASSERT_TRUE(RunUntil(
      [&] { return ARPortalSubmodule::ImageDownloader::SeverAssets(runtime).size() == 8; }));
  RunFor(0.6);
  const auto pictures = Shot("portal-cover-pictures-in");
  ASSERT_NE(pictures, nullptr);
  EXPECT_EQ(OffCoverPixels(*pictures), 0);
  EXPECT_GT(InkIn(*pictures, 40, 1920 - 150, 100, 120, Navy), 200) << "the back arrow";
  Tap("BackButton");
  EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace
}  // namespace touchline::testing
