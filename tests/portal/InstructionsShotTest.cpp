#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "module/portal/OnboardingScreen.h"
#include "platform/ui/RawImage.h"
#include "tests/portal/PortalFlowFixture.h"

namespace touchline::testing {
namespace {

using ARPortalSubmodule::OnboardingScreen;

// The portal scene drawn by the renderer against the reference server.
class InstructionsShotTest : public PortalFlowFixture {};

TEST_F(InstructionsShotTest, InstructionsPanelShowsItsPictureAcrossTheScreen) {
  OpenToInstructions();
  const std::shared_ptr<platform::Texture2D> picture =
      Find<platform::RawImage>("Instructions").Texture();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Width() * 1920, picture->Height() * 1080) << "the screen's shape: no crop";
  auto shot = Shot("portal-instructions");
  ASSERT_NE(shot, nullptr);

  // Between the header and the Next button the screen is the picture, scaled to its width.
  const float scale = static_cast<float>(picture->Width()) / 1080.0f;
  int compared = 0, matching = 0;
  for (int y = 300; y < 1700; y += 37) {
    for (int x = 20; x < 1060; x += 41) {
      const platform::Color32 drawn = At(*shot, x, y);
      const platform::Color32 expected =
          picture->GetPixel(static_cast<int>((static_cast<float>(x) + 0.5f) * scale),
                            static_cast<int>((1919.5f - static_cast<float>(y)) * scale));
      ++compared;
      matching += std::abs(drawn.r - expected.r) + std::abs(drawn.g - expected.g) +
                      std::abs(drawn.b - expected.b) <=
                  30;
    }
  }
  EXPECT_GT(matching, compared * 95 / 100) << matching << " of " << compared;

  // And the picture is more than a plain fill: its gold title and step badges are drawn.
  const platform::Color32 gold{0xF2, 0xB7, 0x05, 0xff};
  int goldPixels = 0;
  for (int y = 300; y < 1700; y += 4) {
    for (int x = 0; x < 1080; x += 4) {
      const platform::Color32 c = At(*shot, x, y);
      goldPixels += std::abs(c.r - gold.r) + std::abs(c.g - gold.g) + std::abs(c.b - gold.b) < 30;
    }
  }
  EXPECT_GT(goldPixels, 1000);
}

}  // namespace
}  // namespace touchline::testing
