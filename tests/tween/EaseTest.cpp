#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace touchline::testing {
namespace {

using platform::Ease;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, CurvesHitKnownValues) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InSine, 0.5f, 0.29289f},
      {Ease::OutSine, 0.5f, 0.70711f},    {Ease::InOutSine, 0.25f, 0.14645f},
      {Ease::InOutSine, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(platform::Evaluate(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

// A tween's last frame must write its target exactly, so every curve must end on 1 (and start
// on 0) without rounding, also for times past the ends.
TEST(EaseTest, EndsAreExactAndOutOfRangeTimesClamp) {
  for (int e = 0; e <= static_cast<int>(Ease::InOutSine); ++e) {
    const auto ease = static_cast<Ease>(e);
    EXPECT_EQ(platform::Evaluate(ease, 0), 0.0f) << e;
    EXPECT_EQ(platform::Evaluate(ease, 1), 1.0f) << e;
    EXPECT_EQ(platform::Evaluate(ease, -0.5f), 0.0f) << e;
    EXPECT_EQ(platform::Evaluate(ease, 7), 1.0f) << e;
  }
}

}  // namespace
}  // namespace touchline::testing
