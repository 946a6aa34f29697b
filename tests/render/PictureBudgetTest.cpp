/*
 * Checks the memory limit placed on decoded pictures. Encoded bytes go to PictureBudget::Decode
 * with the size they are shown at, and the caller gets a texture, a refusal with its reason, or a
 * plain decoding failure with the reason left empty. Held() then shows whether the budget's count
 * follows the lifetimes of the textures.
 */
#include "platform/render/PictureBudget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ImageDecoder.h"
#include "platform/render/PngCodec.h"
#include "tests/render/ImageFixtures.h"

namespace touchline::platform {
namespace {

TEST(PictureBudget, APictureFarLargerThanItIsShownIsRefusedByItsHeaderAlone) {
  // Small files whose headers announce 4096 x 4096: refused before a pixel is decoded (these
  // would not even decode).
  std::vector<std::uint8_t> png = EncodePng(testing::PatternTexture(8, 8));
  testing::SetPngSize(png, 4096, 4096);
  std::vector<std::uint8_t> jpeg =
      testing::RawJpeg(16, 8, 3, std::vector<std::uint8_t>(16 * 8 * 3, 90));
  testing::SetJpegSize(jpeg, 4096, 4096);
  for (const auto& [name, bytes] : {std::pair{"PNG", png}, std::pair{"JPEG", jpeg}}) {
    ASSERT_TRUE(ReadImageSize(bytes)) << name;
    EXPECT_EQ(ReadImageSize(bytes)->width, 4096) << name;
    PictureBudget budget;
    std::string refusal;
    EXPECT_EQ(budget.Decode(bytes, 512, &refusal), nullptr) << name;
    EXPECT_EQ(refusal, "the picture is 4096x4096, far beyond the 512 pixels it is shown at")
        << name;
    EXPECT_EQ(budget.Held(), 0u) << name;
    // Shown on a whole screen, 4096 is within reach; the bytes then fail to decode, which is
    // no refusal.
    EXPECT_EQ(budget.Decode(bytes, 1920, &refusal), nullptr) << name;
    // The string still held the earlier refusal, so an empty one here means Decode cleared it.
    EXPECT_EQ(refusal, "") << name;
  }

  PictureBudget budget;
  std::string refusal;
  const std::string page = "<html>not found</html>";
  EXPECT_EQ(budget.Decode(std::vector<std::uint8_t>(page.begin(), page.end()), 512, &refusal),
            nullptr);
  EXPECT_EQ(refusal, "") << "a body that is no picture is not a refusal";
}

TEST(PictureBudget, DecodedPicturesCountUntilTheirLastReferenceGoes) {
  const std::vector<std::uint8_t> png = EncodePng(testing::PatternTexture(256, 256));
  // A picture costs its decoded pixels at four bytes each, 256 x 256 x 4 = 262144, plus the size
  // of its encoded file.
  const std::size_t each = 256 * 256 * 4 + png.size();
  PictureBudget budget;
  // The 100 spare bytes leave room for three pictures but not for a fourth, so the refusal below
  // comes from the total and not from the picture's size.
  budget.SetLimit(3 * each + 100);
  std::vector<std::shared_ptr<Texture2D>> kept;
  std::string refusal;
  for (int i = 0; i < 3; ++i) {
    kept.push_back(budget.Decode(png, 256, &refusal));
    ASSERT_NE(kept.back(), nullptr) << i;
    EXPECT_EQ(kept.back()->Width(), 256);
  }
  EXPECT_EQ(budget.Held(), 3 * each);
  EXPECT_EQ(budget.Decode(png, 256, &refusal), nullptr);
  EXPECT_NE(refusal.find("MiB that decoded pictures may hold"), std::string::npos) << refusal;
  EXPECT_EQ(budget.Held(), 3 * each) << "a refusal holds nothing";

  // A copy keeps the picture counted; the last reference gives its bytes back.
  std::shared_ptr<Texture2D> copy = kept.front();
  kept.erase(kept.begin());
  EXPECT_EQ(budget.Held(), 3 * each);
  copy.reset();
  EXPECT_EQ(budget.Held(), 2 * each);
  // The returned texture is a temporary that dies at the end of this statement, so the next line
  // finds its bytes already given back.
  EXPECT_NE(budget.Decode(png, 256, &refusal), nullptr) << "room again";
  EXPECT_EQ(budget.Held(), 2 * each) << "the texture went at once";
  kept.clear();
  EXPECT_EQ(budget.Held(), 0u);
}

}  // namespace
}  // namespace touchline::platform
