/*
 * Checks that DecodeImage tells PNG from JPEG by content, keeps the encoded bytes with the
 * texture, and gives null for bodies it cannot decode or that exceed the limits. The valid images
 * are encoded in memory, with different widths so that the two results cannot be confused.
 */
#include "platform/render/ImageDecoder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/PngCodec.h"
#include "tests/render/ImageFixtures.h"

namespace touchline::platform {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(ImageDecoder, ChoosesTheCodecBySignatureNotByName) {
  const std::vector<std::uint8_t> png = EncodePng(testing::PatternTexture(3, 2));
  const std::vector<std::uint8_t> jpeg =
      testing::RawJpeg(5, 4, 3, std::vector<std::uint8_t>(5 * 4 * 3, 200));
  auto fromPng = DecodeImage(png);
  auto fromJpeg = DecodeImage(jpeg);
  ASSERT_NE(fromPng, nullptr);
  ASSERT_NE(fromJpeg, nullptr);
  EXPECT_EQ(fromPng->Width(), 3);
  EXPECT_EQ(fromJpeg->Width(), 5);
  EXPECT_EQ(fromPng->sourceBytes, png);
  EXPECT_EQ(fromJpeg->sourceBytes, jpeg);
}

TEST(ImageDecoder, BodiesThatAreNotImagesGiveNoTexture) {
  // The explicit lengths keep the zero bytes in the GIF header, where a plain literal would end
  // early. The PNG and JPEG entries are bare beginnings of signatures with no image behind them.
  for (const std::string& body :
       {std::string(), std::string("<html><body>404 Not Found</body></html>"),
        std::string("{\"error\":\"no such picture\"}"), std::string("\x89PNG", 4),
        std::string("\xff\xd8", 2), std::string("GIF89a\x01\x00\x01\x00", 10)}) {
    EXPECT_EQ(DecodeImage(Bytes(body)), nullptr) << body;
  }
}

TEST(ImageDecoder, LimitsApplyToBothFormats) {
  // Only the width of 3 breaks a limit: the height of 2 is exactly allowed, and 3 * 2 * 4 = 24
  // bytes is far below 1 << 20.
  const ImageLimits small{2, 2, 1 << 20};
  EXPECT_EQ(DecodeImage(EncodePng(testing::PatternTexture(3, 2)), small), nullptr);
  EXPECT_EQ(DecodeImage(testing::RawJpeg(3, 2, 1, std::vector<std::uint8_t>(6, 9)), small),
            nullptr);
}

}  // namespace
}  // namespace touchline::platform
