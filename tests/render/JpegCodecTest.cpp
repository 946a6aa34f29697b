#include "platform/render/JpegCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/render/ImageFixtures.h"

namespace touchline::platform {
namespace {

using testing::RawJpeg;

// Four flat quadrants: big enough blocks that JPEG's loss stays within a few levels.
std::vector<std::uint8_t> Quadrants(int size, int components, const std::vector<Color32>& colors) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Color32 c = colors[(y < size / 2 ? 0 : 2) + (x < size / 2 ? 0 : 1)];
      const std::uint8_t channels[4] = {c.r, c.g, c.b, c.a};
      samples.insert(samples.end(), channels, channels + components);
    }
  }
  return samples;
}

void ExpectNear(Color32 actual, Color32 expected) {
  EXPECT_NEAR(actual.r, expected.r, 4);
  EXPECT_NEAR(actual.g, expected.g, 4);
  EXPECT_NEAR(actual.b, expected.b, 4);
  EXPECT_EQ(actual.a, 255);
}

struct JpegCase {
  std::string name;
  int components;
  bool progressive;
  std::vector<Color32> input;     // per quadrant; a used as K for CMYK
  std::vector<Color32> expected;  // per quadrant
};

TEST(JpegCodec, ColourGreyCmykAndProgressiveDecodeToOpaqueRgba) {
  const std::vector<Color32> colours = {
      {250, 10, 10, 0}, {10, 250, 10, 0}, {10, 10, 250, 0}, {128, 128, 128, 0}};
  const std::vector<Color32> colourOut = {
      {250, 10, 10, 255}, {10, 250, 10, 255}, {10, 10, 250, 255}, {128, 128, 128, 255}};
  const std::vector<JpegCase> cases = {
      {"rgb", 3, false, colours, colourOut},
      {"progressive rgb", 3, true, colours, colourOut},
      {"grey",
       1,
       false,
       {{0, 0, 0, 0}, {90, 0, 0, 0}, {180, 0, 0, 0}, {255, 0, 0, 0}},
       {{0, 0, 0, 255}, {90, 90, 90, 255}, {180, 180, 180, 255}, {255, 255, 255, 255}}},
      // Inverted CMYK: 0 is full ink. Full cyan is (0, 255, 255); K ink darkens everything.
      {"adobe cmyk",
       4,
       false,
       {{0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 128}},
       {{0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}}},
  };
  for (const JpegCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> jpeg =
        RawJpeg(32, 32, c.components, Quadrants(32, c.components, c.input), c.progressive);
    auto texture = DecodeJpeg(jpeg);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 32);
    EXPECT_EQ(texture->Height(), 32);
    EXPECT_EQ(texture->sourceBytes, jpeg);
    ExpectNear(texture->GetPixel(4, 4), c.expected[0]);
    ExpectNear(texture->GetPixel(27, 4), c.expected[1]);
    ExpectNear(texture->GetPixel(4, 27), c.expected[2]);
    ExpectNear(texture->GetPixel(27, 27), c.expected[3]);
  }
}

// libjpeg pads a short file with grey and only warns; a half-downloaded photo must not be
// shown as a grey-bottomed texture.
TEST(JpegCodec, TruncatedOrCorruptJpegGivesNoTexture) {
  std::vector<std::uint8_t> samples(64 * 64 * 3);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 31);
  const std::vector<std::uint8_t> jpeg = RawJpeg(64, 64, 3, samples);
  const std::vector<std::uint8_t> progressive = RawJpeg(64, 64, 3, samples, true);
  const std::string html = "<!DOCTYPE html><title>Not Found</title>";

  // 12-bit samples in the frame header: a fatal error from inside the library.
  std::vector<std::uint8_t> twelveBit = jpeg;
  for (std::size_t i = 0; i + 4 < twelveBit.size(); ++i) {
    if (twelveBit[i] == 0xff && twelveBit[i + 1] == 0xc0) {
      twelveBit[i + 4] = 12;
      break;
    }
  }

  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"soi only", {0xff, 0xd8, 0xff}},
      {"cut in header", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 100)},
      {"cut in scan", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3)},
      {"progressive cut", std::vector<std::uint8_t>(progressive.begin(),
                                                    progressive.begin() + progressive.size() / 2)},
      {"12-bit frame", twelveBit},
      {"html", std::vector<std::uint8_t>(html.begin(), html.end())},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(DecodeJpeg(bytes), nullptr) << name;
  }
}

// Each scan is a pass over every coefficient, so a small file with thousands of scans keeps the
// main loop busy for seconds.
TEST(JpegCodec, ProgressiveFileWithHundredsOfScansIsRefused) {
  EXPECT_NE(DecodeJpeg(testing::ManyScanJpeg(16, 16, 128)), nullptr);
  EXPECT_EQ(DecodeJpeg(testing::ManyScanJpeg(16, 16, 400)), nullptr);
}

TEST(JpegCodec, LimitsAreCheckedAgainstTheHeader) {
  const std::vector<std::uint8_t> jpeg =
      RawJpeg(40, 30, 3, std::vector<std::uint8_t>(40 * 30 * 3, 100));
  EXPECT_NE(DecodeJpeg(jpeg, {40, 30, 40 * 30 * 4}), nullptr) << "exactly at every limit";
  EXPECT_EQ(DecodeJpeg(jpeg, {39, 30, 1 << 20}), nullptr) << "too wide";
  EXPECT_EQ(DecodeJpeg(jpeg, {40, 29, 1 << 20}), nullptr) << "too tall";
  EXPECT_EQ(DecodeJpeg(jpeg, {100, 100, 40 * 30 * 4 - 1}), nullptr) << "too many bytes";
}

}  // namespace
}  // namespace touchline::platform
