#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {
namespace {

class KeyboardFocusTest : public UiFixture {
 protected:
  platform::Button& MakeButton(std::string name, float x, float y,
                               platform::Object* parent = nullptr) {
    auto& object = Panel(std::move(name), parent, x, y, 200, 120);
    auto& button = object.AddComponent<platform::Button>();
    button.Clicked.Subscribe(button, [this, &object] { clicks.push_back(object.Name()); });
    return button;
  }
  // Press and release both arrive before the one Tick, so a stroke shorter than a frame must still
  // count. Shift is let go only after that Tick, so it is held while the frame handles the key.
  void Key(platform::KeyCode key, bool shift = false) {
    auto& input = runtime.GetInput();
    if (shift) input.PressKey(platform::KeyCode::Shift);
    input.PressKey(key);
    input.ReleaseKey(key);
    Tick();
    if (shift) input.ReleaseKey(platform::KeyCode::Shift);
  }
  std::string FocusedName() {
    platform::Button* b = Focus().Focused();
    return b ? b->GetObject().Name() : "(none)";
  }
  platform::KeyboardFocus& Focus() { return runtime.GetSystem<platform::KeyboardFocus>(); }

  std::vector<std::string> clicks;
};

TEST_F(KeyboardFocusTest, TabVisitsButtonsInReadingOrderAndShiftTabGoesBack) {
  // Creation order is the reverse of reading order, so visiting buttons as they were made would
  // fail. Heights grow upwards: 1500 is above 200. The fourth Tab wraps to the start, and
  // Shift+Tab then wraps back to the end.
  MakeButton("Bottom", 100, 200);
  MakeButton("TopRight", 600, 1500);
  MakeButton("TopLeft", 100, 1504);  // a few pixels off the row still reads as one row
  Focus();
  EXPECT_FALSE(Focus().RingVisible());
  const char* forward[] = {"TopLeft", "TopRight", "Bottom", "TopLeft"};
  for (const char* expected : forward) {
    Key(platform::KeyCode::Tab);
    EXPECT_EQ(FocusedName(), expected);
  }
  Key(platform::KeyCode::Tab, true);
  EXPECT_EQ(FocusedName(), "Bottom");
  EXPECT_TRUE(Focus().RingVisible());
}

TEST_F(KeyboardFocusTest, OnlyButtonsATapCouldReachAreVisited) {
  MakeButton("Behind", 100, 800);
  MakeButton("Open", 600, 800);
  auto& off = Element("Off", nullptr, 0, 0, 1080, 400);
  off.AddComponent<platform::CanvasGroup>().SetInteractable(false);
  MakeButton("InDisabledGroup", 100, 100, &off);
  // A popup's veil over the left half covers "Behind".
  Panel("Veil", nullptr, 0, 600, 540, 600);
  // Turned off the screen on a wheel: no tap lands there, though nothing covers it.
  MakeButton("OffScreen", 1000, 1200);

  Focus();
  std::vector<std::string> visited;
  for (int i = 0; i < 3; ++i) {
    Key(platform::KeyCode::Tab);
    visited.push_back(FocusedName());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"Open", "Open", "Open"}));
}

TEST_F(KeyboardFocusTest, ReturnAndSpaceClickTheFocusedButtonUntilThePointerTakesOver) {
  MakeButton("Vote", 100, 800);
  Focus();
  Key(platform::KeyCode::Return);
  EXPECT_TRUE(clicks.empty());  // nothing focused yet
  Key(platform::KeyCode::Tab);
  Key(platform::KeyCode::Return);
  Key(platform::KeyCode::Space);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Vote", "Vote"}));

  // The tap lands away from the button, so it adds no click of its own to the count.
  Tap({900, 1800});  // the mouse hides the ring; keys no longer click
  EXPECT_FALSE(Focus().RingVisible());
  Key(platform::KeyCode::Return);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(KeyboardFocusTest, AFocusedButtonThatGoesAwayLeavesNoFocus) {
  auto& button = MakeButton("Gone", 100, 800);
  Focus();
  Key(platform::KeyCode::Tab);
  ASSERT_EQ(FocusedName(), "Gone");
  runtime.Destroy(button.GetObject());
  Tick();
  // The focus must read as null, not as a pointer to the destroyed button, and Return must then
  // find nothing to click.
  EXPECT_EQ(Focus().Focused(), nullptr);
  Key(platform::KeyCode::Return);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(KeyboardFocusTest, TheRingStandsOutOnlyWhereItsScreenLetsIt) {
  // A screen (a group) at the canvas's left edge; its band drawn over the top of the button.
  auto& screen = Element("Screen", nullptr, 0, 600, 1080, 800);
  screen.AddComponent<platform::CanvasGroup>();
  auto& area = Element("Area", &screen, 0, 0, 1080, 800);
  platform::Button& button = MakeButton("AtTheEdge", 0, 10, &area);  // 200 x 120
  Panel("Band", &screen, 0, 100, 1080, 200);
  Panel("Beside", &screen, 600, 0, 200, 800);  // clear of the button: changes nothing
  Focus().ringMargin = 10;
  for (int i = 0; i < 4 && Focus().Focused() != &button; ++i) Key(platform::KeyCode::Tab);
  ASSERT_EQ(Focus().Focused(), &button);
  const platform::KeyboardFocus::Margins m = Focus().RingMargins();
  EXPECT_FLOAT_EQ(m.left, 0) << "the canvas ends there";
  EXPECT_FLOAT_EQ(m.bottom, 10);
  EXPECT_FLOAT_EQ(m.right, 10);
  EXPECT_FLOAT_EQ(m.top, -30) << "the band covers the button's top 30";

  // Hidden, the band no longer counts; the screen's own bottom edge does.
  Require<platform::Image>(*screen.Find("Band")).SetAlpha(0);
  Require<platform::RectTransform>(button.GetObject()).SetAnchoredPosition({0, 4});
  const platform::KeyboardFocus::Margins later = Focus().RingMargins();
  EXPECT_FLOAT_EQ(later.bottom, 4);
  EXPECT_FLOAT_EQ(later.top, 10);
}

}  // namespace
}  // namespace touchline::testing
