/*
 * Encodes generated textures and hand-built PNGs, decodes them and compares the pixels, covering
 * round trips, source formats, damaged input and size limits. Failure is reported through the
 * result alone: an empty buffer from encoding, a null pointer from decoding. That is why a test
 * asserts on the pointer before it reads a decoded texture.
 */
#include "platform/render/PngCodec.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <string>

#include "tests/render/ImageFixtures.h"

namespace touchline::platform {
namespace {

using testing::PatternTexture;
using testing::RawPng;

// Flattens the pixels row by row so that two textures compare with one vector equality. Sizes have
// to be compared separately, as 2 x 3 and 3 x 2 give lists of the same length.
std::vector<Color32> AllPixels(const Texture2D& texture) {
  std::vector<Color32> pixels;
  for (int y = 0; y < texture.Height(); ++y) {
    for (int x = 0; x < texture.Width(); ++x) pixels.push_back(texture.GetPixel(x, y));
  }
  return pixels;
}

TEST(PngCodec, RgbaRoundTripKeepsEveryPixelAndTheSourceBytes) {
  // The sides differ, so swapped dimensions or a wrong row stride would show in the comparison.
  const Texture2D original = PatternTexture(17, 9);
  for (PngEffort effort : {PngEffort::Thorough, PngEffort::Quick}) {
    const std::vector<std::uint8_t> png = EncodePng(original, true, effort);
    ASSERT_TRUE(HasPngSignature(png));
    auto decoded = DecodePng(png);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Width(), 17);
    EXPECT_EQ(decoded->Height(), 9);
    EXPECT_EQ(AllPixels(*decoded), AllPixels(original));
    // The decoded texture also carries the file it came from, byte for byte.
    EXPECT_EQ(decoded->sourceBytes, png);
  }
}

TEST(PngCodec, RgbEncodingDropsAlphaAndDecodesOpaque) {
  const Texture2D original = PatternTexture(5, 4);
  const std::vector<std::uint8_t> png = EncodePng(original, false);
  // The header is read with spng directly, because decoding yields RGBA in either case and could
  // not show that the file itself has no alpha. The context reads from png without copying it, so
  // png has to outlive the context.
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png.data(), png.size());
  spng_ihdr header{};
  ASSERT_EQ(spng_get_ihdr(ctx, &header), 0);
  spng_ctx_free(ctx);
  EXPECT_EQ(header.color_type, SPNG_COLOR_TYPE_TRUECOLOR);

  auto decoded = DecodePng(png);
  ASSERT_NE(decoded, nullptr);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      Color32 expected = original.GetPixel(x, y);
      // RGB has no place for alpha, so whatever the original held comes back as 255, while the
      // colour channels must be unchanged.
      expected.a = 255;
      EXPECT_EQ(decoded->GetPixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(PngCodec, EmptyTextureDoesNotEncode) {
  EXPECT_TRUE(EncodePng(Texture2D(0, 0)).empty());
}

// One source format: two pixels side by side as raw samples, and the RGBA values they must become.
// The palette is a run of RGB triples and transparency holds one alpha per palette index; both
// stay empty for formats without a palette.
struct FormatCase {
  std::string name;
  int colorType;
  int bitDepth;
  std::vector<std::uint8_t> samples;  // two pixels
  std::vector<std::uint8_t> palette;
  std::vector<std::uint8_t> transparency;
  Color32 first;
  Color32 second;
};

// Every colour type a server may send ends up as plain RGBA8.
TEST(PngCodec, EveryColourTypeAndDepthDecodesToRgba8) {
  // In the palette case the samples are indices: the first pixel, 1, takes the second triple (200,
  // 150, 100) and the second alpha, 64, while index 0 takes (10, 20, 30) and 255. In the 16-bit
  // cases 0x12ff becomes 0x12, so the low byte is dropped without rounding up.
  const std::vector<FormatCase> cases = {
      {"grey 8",
       SPNG_COLOR_TYPE_GRAYSCALE,
       8,
       {0x20, 0xe0},
       {},
       {},
       {32, 32, 32, 255},
       {224, 224, 224, 255}},
      {"grey+alpha 8",
       SPNG_COLOR_TYPE_GRAYSCALE_ALPHA,
       8,
       {0x20, 0x80, 0xe0, 0x00},
       {},
       {},
       {32, 32, 32, 128},
       {224, 224, 224, 0}},
      {"palette with tRNS",
       SPNG_COLOR_TYPE_INDEXED,
       8,
       {1, 0},
       {10, 20, 30, 200, 150, 100},
       {255, 64},
       {200, 150, 100, 64},
       {10, 20, 30, 255}},
      // 16-bit samples are big-endian; the high byte must win.
      {"rgb 16",
       SPNG_COLOR_TYPE_TRUECOLOR,
       16,
       {0x12, 0xff, 0x34, 0x00, 0x56, 0x80, 0xab, 0x01, 0xcd, 0x02, 0xef, 0x03},
       {},
       {},
       {0x12, 0x34, 0x56, 255},
       {0xab, 0xcd, 0xef, 255}},
      {"rgba 16",
       SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
       16,
       {0x12, 0xff, 0x34, 0x00, 0x56, 0x80, 0x78, 0x99, 0xab, 0x01, 0xcd, 0x02, 0xef, 0x03, 0x00,
        0xff},
       {},
       {},
       {0x12, 0x34, 0x56, 0x78},
       {0xab, 0xcd, 0xef, 0x00}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto texture =
        DecodePng(RawPng(2, 1, c.colorType, c.bitDepth, c.samples, c.palette, c.transparency));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPixel(0, 0), c.first);
    EXPECT_EQ(texture->GetPixel(1, 0), c.second);
  }
}

TEST(PngCodec, BrokenPngGivesNoTexture) {
  const std::vector<std::uint8_t> png = EncodePng(PatternTexture(32, 32));
  const std::string html = "<html><body>502 Bad Gateway</body></html>";

  std::vector<std::uint8_t> flipped = png;
  flipped[png.size() / 2] ^= 0x40;  // inside IDAT: the chunk CRC no longer matches
  // An IEND chunk has no data, so it is exactly 12 bytes: length, type and CRC, four each. Cutting
  // them leaves complete image data that still must be refused.
  std::vector<std::uint8_t> noEnd(png.begin(), png.end() - 12);

  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
      {"cut inside IDAT", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"no IEND", noEnd},
      {"corrupted byte", flipped},
      {"html", std::vector<std::uint8_t>(html.begin(), html.end())},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(DecodePng(bytes), nullptr) << name;
  }
}

TEST(PngCodec, LimitsAreCheckedAgainstTheHeader) {
  const std::vector<std::uint8_t> png = EncodePng(PatternTexture(40, 30));
  // The limits are width, height and decoded bytes, and all three are inclusive: 40 x 30 x 4 =
  // 4800 bytes passes and 4799 does not. Each failing case below leaves room in the other two
  // limits, so just one can cause the refusal.
  EXPECT_NE(DecodePng(png, {40, 30, 40 * 30 * 4}), nullptr) << "exactly at every limit";
  EXPECT_EQ(DecodePng(png, {39, 30, 1 << 20}), nullptr) << "too wide";
  EXPECT_EQ(DecodePng(png, {40, 29, 1 << 20}), nullptr) << "too tall";
  EXPECT_EQ(DecodePng(png, {100, 100, 40 * 30 * 4 - 1}), nullptr) << "too many bytes";
}

// 65536 x 65536 x 4 is 2^34 bytes, zero when the size is computed in 32 bits; the header
// alone must reject it before anything is allocated.
TEST(PngCodec, HugeHeaderIsRejectedBeforeAllocating) {
  std::vector<std::uint8_t> png = EncodePng(PatternTexture(1, 1));
  testing::SetPngSize(png, 65536, 65536);
  // Width and height limits of 100000 let 65536 through, which leaves the byte limit of 2^30 to
  // refuse an image of 2^34 bytes.
  EXPECT_EQ(DecodePng(png, {100000, 100000, std::size_t{1} << 30}), nullptr);
}

}  // namespace
}  // namespace touchline::platform
