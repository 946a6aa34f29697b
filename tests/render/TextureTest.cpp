/*
 * Pins down the texture's buffer: tightly packed RGBA, four bytes a pixel, with row 0 at the top.
 * Coordinates outside the image are ignored on write and read as transparent black, and a negative
 * size counts as zero.
 */
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace touchline::platform {
namespace {

TEST(Texture2D, NewTextureIsTransparentBlackAndSizedWidthTimesHeightTimesFour) {
  Texture2D texture(3, 2);
  EXPECT_EQ(texture.Pixels().size(), 3u * 2u * 4u);
  EXPECT_TRUE(std::all_of(texture.Pixels().begin(), texture.Pixels().end(),
                          [](std::uint8_t v) { return v == 0; }));
  EXPECT_EQ(texture.wrapMode, TextureWrapMode::Clamp);
  EXPECT_TRUE(texture.sourceBytes.empty());
}

TEST(Texture2D, PixelsAreRowMajorTopToBottomInRgbaOrder) {
  Texture2D texture(3, 2);
  texture.SetPixel(2, 1, {10, 20, 30, 40});
  // Row 1 skips three pixels and column 2 two more, so the offset is 5 * 4 = 20, the last pixel of
  // the 24 bytes.
  const std::size_t offset = (1 * 3 + 2) * 4;
  EXPECT_EQ(texture.Pixels()[offset], 10);
  EXPECT_EQ(texture.Pixels()[offset + 3], 40);
  EXPECT_EQ(texture.GetPixel(2, 1), (Color32{10, 20, 30, 40}));
  EXPECT_EQ(texture.GetPixel(1, 2), Color32{});
}

TEST(Texture2D, OutOfRangeCoordinatesNeitherWriteNorReadOutsideTheBuffer) {
  Texture2D texture(2, 2);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {-5, 9}}) {
    texture.SetPixel(x, y, {1, 2, 3, 4});
    EXPECT_EQ(texture.GetPixel(x, y), Color32{});
  }
  // The whole buffer is checked because a bad coordinate can still land inside it: unchecked, (2,
  // 0) in a two-pixel row would hit pixel (0, 1).
  EXPECT_TRUE(std::all_of(texture.Pixels().begin(), texture.Pixels().end(),
                          [](std::uint8_t v) { return v == 0; }));
}

TEST(Texture2D, NegativeSizeGivesAnEmptyTexture) {
  Texture2D texture(-4, 3);
  EXPECT_EQ(texture.Width(), 0);
  EXPECT_TRUE(texture.Pixels().empty());
}

}  // namespace
}  // namespace touchline::platform
