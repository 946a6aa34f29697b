#include "module/common/AspectRatio.h"

#include <gtest/gtest.h>

namespace touchline {
namespace {

struct RatioCase {
  int width;
  int height;
  std::string text;
};

// Expected values worked out by hand from the rule: the first n whose w/h * n rounds to the
// same value at two decimals as at zero decimals. 750 x 1334: 16 * 750/1334 = 8.9955 -> 9.00.
// 2048 x 2732: 4 * 0.74963 = 2.9985 -> 3.00. 1125 x 2436: 13 * 0.46182 = 6.0037 -> 6.00.
// 640 x 1136 = 40/71 exactly, and no smaller multiple comes within 0.005 of a whole number.
TEST(AspectRatio, ReducesScreensToTheFirstMultipleThatIsWholeToTwoDecimals) {
  const std::vector<RatioCase> cases = {
      {1080, 1920, "9:16"}, {1536, 2048, "3:4"},  {1242, 2688, "67:145"}, {750, 1334, "9:16"},
      {2048, 2732, "3:4"},  {1125, 2436, "6:13"}, {640, 1136, "40:71"},   {640, 960, "2:3"},
      {2048, 1536, "4:3"},  {1000, 1000, "1:1"},  {1920, 1080, "16:9"},
  };
  for (const RatioCase& c : cases) {
    const auto ratio = AspectRatio::GetAspectRatio(c.width, c.height);
    ASSERT_TRUE(ratio) << c.width << "x" << c.height;
    EXPECT_EQ(ratio->ToString(), c.text) << c.width << "x" << c.height;
  }
}

TEST(AspectRatio, ScreenWithoutASideHasNoRatio) {
  EXPECT_FALSE(AspectRatio::GetAspectRatio(0, 1920));
  EXPECT_FALSE(AspectRatio::GetAspectRatio(1080, 0));
  EXPECT_FALSE(AspectRatio::GetAspectRatio(-1080, 1920));
}

TEST(AspectRatio, ValueIsTheSinglePrecisionQuotient) {
  EXPECT_EQ(AspectRatio::GetAspectRatio(1080, 1920)->Value(), 0.5625f);
  EXPECT_EQ((AspectRatio{40, 71}.Value()), 40.0f / 71.0f);
}

}  // namespace
}  // namespace touchline
