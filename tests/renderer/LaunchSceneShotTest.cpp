#include <gtest/gtest.h>

#include "module/common/Settings.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/ui/RectTransform.h"
#include "tests/renderer/RenderFixture.h"

namespace touchline::testing {
namespace {

class LaunchSceneShotTest : public RenderFixture {};

// A scene id no route knows leaves the launch scene on its warning.
TEST_F(LaunchSceneShotTest, TheWarningTextIsDrawnInsideItsRect) {
  runtime.GetContext().Get<Settings>().routes = Settings::StandardRoutes();
  scenes::RegisterModuleScenes(runtime);
  runtime.LoadSceneNow(scenes::Launch);
  RunFor(0.5);
  platform::Object* text = runtime.FindObject("ErrorText");
  ASSERT_NE(text, nullptr);
  auto shot = Shot("launch");
  ASSERT_NE(shot, nullptr);

  const auto corners = text->GetComponent<platform::RectTransform>()->WorldCorners();
  const int x = static_cast<int>(corners[0].x), y = static_cast<int>(corners[0].y);
  const int w = static_cast<int>(corners[2].x) - x, h = static_cast<int>(corners[2].y) - y;
  const platform::Color32 card = At(*shot, x + 2, y + 2);
  // White letters on the card: plenty of ink, none of it outside the text's own rect.
  EXPECT_GT(InkIn(*shot, x, y, w, h, card), 1500);
  EXPECT_EQ(InkIn(*shot, x, y + h, w, 20, card), 0);
  EXPECT_EQ(InkIn(*shot, x, y - 20, w, 20, card), 0);
}

}  // namespace
}  // namespace touchline::testing
