/*
 * Checks that fading a screen and switching its input flags agree, even when show and hide are
 * asked for together. Show and Hide start an alpha tween on the group and set the flags in the
 * same call, so input changes at once while the alpha takes half a second. Taps at one point
 * covered by both buttons reveal which layer receives input, and a counter records finished fades.
 */
#include <gtest/gtest.h>

#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {
namespace {

using platform::CanvasGroup;

// A full-screen panel with its own button over a background button, shown and hidden the way
// screens are: a 0.5 s fade of the group, and the flags switched at once.
class FadeOrderingTest : public UiFixture {
 protected:
  int backgroundClicks = 0;
  int screenClicks = 0;
  int fadesDone = 0;
  // The background is created before the screen and so lies beneath it. Both fill the same area,
  // which leaves the group's flags to decide who gets a tap.
  platform::Object& background = Panel("background", nullptr, 0, 0, 1080, 1920);
  platform::Object& screen = Panel("screen", nullptr, 0, 0, 1080, 1920);
  CanvasGroup& group = screen.AddComponent<CanvasGroup>();

  void SetUp() override {
    background.AddComponent<platform::Button>().Clicked.Subscribe(background,
                                                                  [this] { ++backgroundClicks; });
    // The button spans 400 to 700 across and 800 to 1000 up, so the tests' tap at (500, 900) hits
    // it as well as the background.
    auto& button = Panel("ok", &screen, 400, 800, 300, 200);
    button.AddComponent<platform::Button>().Clicked.Subscribe(button, [this] { ++screenClicks; });
  }

  void Show() {
    platform::Fade(group, 1, 0.5f).OnComplete([this] { ++fadesDone; });
    group.SetInteractable(true);
    group.SetBlocksRaycasts(true);
  }
  void Hide() {
    platform::Fade(group, 0, 0.5f).OnComplete([this] { ++fadesDone; });
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
  }
};

TEST_F(FadeOrderingTest, TwoRequestsInOneFrameEndAsTheLastOneSays) {
  struct Case {
    const char* name;
    bool startVisible;
    bool showLast;
  };
  for (const Case c :
       {Case{"visible: hide then show", true, true}, Case{"visible: show then hide", true, false},
        Case{"hidden: hide then show", false, true},
        Case{"hidden: show then hide", false, false}}) {
    SCOPED_TRACE(c.name);
    // All four rows share one fixture, so alpha, flags and counters are set again for each.
    group.SetAlpha(c.startVisible ? 1 : 0);
    group.SetInteractable(c.startVisible);
    group.SetBlocksRaycasts(c.startVisible);
    backgroundClicks = screenClicks = fadesDone = 0;
    if (c.showLast) {
      Hide();
      Show();
    } else {
      Show();
      Hide();
    }
    // Both fades start in the same frame and last equally long, so they finish together. The one
    // started later writes last, which makes the alpha agree with the flags.
    RunFor(0.5);
    EXPECT_EQ(fadesDone, 2) << "each fade completes";
    EXPECT_EQ(group.Alpha(), c.showLast ? 1 : 0);
    Tap({500, 900});
    EXPECT_EQ(screenClicks, c.showLast ? 1 : 0);
    EXPECT_EQ(backgroundClicks, c.showLast ? 0 : 1);
  }
}

TEST_F(FadeOrderingTest, TapsPassThroughAtOnceAfterAHideWhileStillPartlyVisible) {
  Hide();
  // Only a fifth of the fade has run, so the tap gets through because of the flags and not because
  // the screen has vanished.
  RunFor(0.1);
  EXPECT_GT(group.Alpha(), 0.1f);
  Tap({500, 900});
  EXPECT_EQ(backgroundClicks, 1);
  EXPECT_EQ(screenClicks, 0);
}

TEST_F(FadeOrderingTest, ShowingAVisibleScreenStillCompletesAfterTheFade) {
  // The alpha is already 1, so nothing visible changes, yet callers waiting for the completion
  // must still get it after the full time and not at once.
  Show();
  RunFor(0.5 - 1.0 / 60);
  EXPECT_EQ(fadesDone, 0);
  Tick();
  EXPECT_EQ(fadesDone, 1);
  EXPECT_EQ(group.Alpha(), 1);
}

TEST_F(FadeOrderingTest, GroupDestroyedMidFadeNeverCompletes) {
  Hide();
  RunFor(0.25);
  runtime.Destroy(screen);
  RunFor(0.5);
  EXPECT_EQ(fadesDone, 0);
  EXPECT_EQ(runtime.GetSystem<platform::TweenSystem>().RunningCount(), 0u);
}

TEST_F(FadeOrderingTest, GraphicAlphaAndFillAmountTweensMultiplyWithTheGroup) {
  auto& label = Element("label", &screen, 0, 0, 100, 50);
  auto& text = label.AddComponent<platform::Text>();
  auto& bar = Element("bar", &screen, 0, 100, 100, 50);
  auto& fill = bar.AddComponent<platform::Image>();
  fill.SetFillAmount(0);
  group.SetAlpha(0.5f);
  platform::Fade(text, 0.5f, 0.25f);
  platform::FillTo(fill, 2, 0.25f);
  RunFor(0.25);
  EXPECT_EQ(text.Alpha(), 0.5f);
  // The text's own 0.5 times the group's 0.5 gives 0.25, while its own alpha stays unaffected by
  // the group.
  EXPECT_FLOAT_EQ(text.EffectiveAlpha(), 0.25f);
  EXPECT_EQ(fill.FillAmount(), 1) << "fill amount is clamped";
}

}  // namespace
}  // namespace touchline::testing
