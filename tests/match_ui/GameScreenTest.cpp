/*
 * Checks how a GameScreen answers ShowScreen and HideScreen: it changes the flags of its canvas
 * group at once, fades the opacity over half a second and then raises the matching completion
 * event. The fixture counts these events and sends taps at a button on the screen, with another
 * button behind it, so a test can tell whether the screen still takes input.
 */
#include "module/match/ui/GameScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/tween/Ease.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {
namespace {

using platform::CanvasGroup;

// A derived screen that records what its own show handler sees of the group.
class ProbeScreen : public GameScreen {
 public:
  void Awake() override {
    GameScreen::Awake();
    // Subscribed after the base's Awake, so this handler runs after the base's and sees the flag
    // already set.
    ShowScreen.Subscribe(*this, [this] { sawInteractable = ScreenCG()->Interactable(); });
  }
  bool sawInteractable = false;
};

// A full-screen screen with a button, over a background button that counts the taps that pass.
class GameScreenTest : public UiFixture {
 protected:
  int backgroundClicks = 0;
  int screenClicks = 0;
  int shown = 0;
  int hidden = 0;
  platform::Object& background = Panel("background", nullptr, 0, 0, 1080, 1920);
  platform::Object& screenObject = Panel("screen", nullptr, 0, 0, 1080, 1920);
  CanvasGroup& group = screenObject.AddComponent<CanvasGroup>();
  GameScreen* screen = nullptr;

  void SetUp() override {
    background.AddComponent<platform::Button>().Clicked.Subscribe(background,
                                                                  [this] { ++backgroundClicks; });
    auto& button = Panel("ok", &screenObject, 400, 800, 300, 200);
    button.AddComponent<platform::Button>().Clicked.Subscribe(button, [this] { ++screenClicks; });
    // Attached after the group exists, because the screen looks for it on being attached and logs
    // a warning when it finds none.
    screen = &Attach<GameScreen>(screenObject);
  }

  template <class T>
  T& Attach(platform::Object& object) {
    T& attached = object.AddComponent<T>();
    attached.ShowScreenComplete.Subscribe(background, [this] { ++shown; });
    attached.HideScreenComplete.Subscribe(background, [this] { ++hidden; });
    return attached;
  }
  // Sets the group directly, so no fade starts and no completion is raised.
  void StartAs(bool visible) {
    group.SetAlpha(visible ? 1 : 0);
    group.SetInteractable(visible);
    group.SetBlocksRaycasts(visible);
  }
  // Taps the screen's button; true when the screen took it, false when it passed below.
  bool ScreenTakesTap() {
    const int before = screenClicks;
    Tap({500, 900});
    return screenClicks > before;
  }
  std::size_t MissingGroupLines() const {
    std::size_t count = 0;
    for (const auto& line : logged.Lines()) {
      count += line.message == GameScreen::MissingGroupMessage ? 1 : 0;
    }
    return count;
  }
};

TEST_F(GameScreenTest, RequestMatchingTheCurrentStateStillCompletesAfterHalfASecond) {
  for (const bool show : {true, false}) {
    SCOPED_TRACE(show ? "show a visible screen" : "hide a hidden screen");
    StartAs(show);
    shown = hidden = 0;
    (show ? screen->ShowScreen : screen->HideScreen).Raise();
    // The fade from 1 to 1 or from 0 to 0 still takes its full time: no event after 0.45 s, the
    // event by 0.5 s.
    RunFor(0.45);
    EXPECT_EQ(shown + hidden, 0);
    RunFor(0.05);
    EXPECT_EQ(shown, show ? 1 : 0);
    EXPECT_EQ(hidden, show ? 0 : 1);
    EXPECT_EQ(group.Alpha(), show ? 1 : 0);
  }
}

TEST_F(GameScreenTest, FadeStartsFromTheCurrentOpacityWithTheDefaultEasingAndFlagsAtOnce) {
  StartAs(false);
  group.SetAlpha(0.4f);
  screen->ShowScreen.Raise();
  EXPECT_TRUE(group.Interactable());
  EXPECT_TRUE(group.BlocksRaycasts());
  EXPECT_FLOAT_EQ(group.Alpha(), 0.4f);
  // Halfway through its time OutQuad has covered 0.75 of the way, so the opacity expected here is
  // 0.4 + 0.6 x 0.75 = 0.85.
  RunFor(0.25);
  EXPECT_NEAR(group.Alpha(), 0.4f + 0.6f * platform::Evaluate(platform::Ease::OutQuad, 0.5f), 1e-3);
}

TEST_F(GameScreenTest, TwoRequestsInOneFrameEndAsTheLastOneSays) {
  for (const bool showLast : {true, false}) {
    SCOPED_TRACE(showLast ? "hide then show" : "show then hide");
    StartAs(!showLast);
    shown = hidden = 0;
    if (showLast) {
      screen->HideScreen.Raise();
      screen->ShowScreen.Raise();
    } else {
      screen->ShowScreen.Raise();
      screen->HideScreen.Raise();
    }
    RunFor(0.5);
    // Both fades run to their end and both report it; the one started last decides the final
    // opacity.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(group.Alpha(), showLast ? 1 : 0);
    EXPECT_EQ(ScreenTakesTap(), showLast);
  }
}

TEST_F(GameScreenTest, TapsPassRightAfterAHideWhileStillPartlyVisible) {
  StartAs(true);
  screen->HideScreen.Raise();
  // The tap falls while the fade has barely begun, so it is the flags and not the opacity that let
  // it through.
  EXPECT_FALSE(ScreenTakesTap());
  EXPECT_EQ(backgroundClicks, 1);
  EXPECT_GT(group.Alpha(), 0.5f);
}

TEST_F(GameScreenTest, LaterRequestDoesNotStopAnEarlierFade) {
  StartAs(false);
  screen->ShowScreen.Raise();
  RunFor(0.25);
  // The show still ends at 0.5 s, undisturbed, and the hide at 0.75 s, half a second after its own
  // request.
  screen->HideScreen.Raise();
  RunFor(0.25);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 0);
  RunFor(0.25);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(group.Alpha(), 0);
}

TEST_F(GameScreenTest, BaseHandlersRunBeforeADerivedScreensOwn) {
  auto& object = Panel("probe", nullptr, 0, 0, 10, 10);
  // Starts as false, so a true in the probe can come from the base's handler.
  object.AddComponent<CanvasGroup>().SetInteractable(false);
  auto& probe = Attach<ProbeScreen>(object);
  probe.ShowScreen.Raise();
  EXPECT_TRUE(probe.sawInteractable);
}

TEST_F(GameScreenTest, ScreenWithoutGroupDoesNothingUntilAShowFindsOne) {
  auto& object = Panel("bare", nullptr, 0, 0, 10, 10);
  auto& bare = Attach<GameScreen>(object);
  EXPECT_EQ(MissingGroupLines(), 1u);
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Warning, "does not have canvasgroup"));
  bare.ShowScreen.Raise();
  bare.HideScreen.Raise();
  RunFor(0.5);
  EXPECT_EQ(MissingGroupLines(), 2u) << "logged again at the show, not at the hide";
  EXPECT_EQ(shown + hidden, 0);

  auto& late = object.AddComponent<CanvasGroup>();
  late.SetAlpha(0);
  // Raised before the next show: had this hide looked the group up, it would have completed.
  bare.HideScreen.Raise();
  RunFor(0.5);
  EXPECT_EQ(hidden, 0) << "only a show looks the group up again";
  bare.ShowScreen.Raise();
  RunFor(0.5);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(late.Alpha(), 1);
}

TEST_F(GameScreenTest, ScreenDestroyedMidFadeRaisesNoCompletion) {
  StartAs(false);
  screen->ShowScreen.Raise();
  Tick();
  // Destroys the component and leaves its object and group in place, which is why the opacity can
  // still be read and reaches 1.
  runtime.Destroy(*screen);
  RunFor(0.5);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(group.Alpha(), 1) << "the group's fade runs on";
}

}  // namespace
}  // namespace touchline::testing
