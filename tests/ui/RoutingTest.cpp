/*
 * Checks which element receives a tap when panels overlap, nest, are disabled or sit in the 3D
 * scene. Some tests ask RaycastAt which object lies under a point; others send pointer events and
 * compare click counters. Pointer events are followed by Tick() before results are checked,
 * because the outcome is read after a frame has run. Positions are screen pixels with the origin
 * at the lower left.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {
namespace {

using platform::Button;
using platform::ButtonState;
using platform::CanvasGroup;
using platform::Object;

class RoutingTest : public UiFixture {
 protected:
  // A button that counts its clicks into `clicks`.
  Button& Counted(Object& object, int& clicks) {
    auto& button = object.AddComponent<Button>();
    // The lambda keeps a reference to the caller's counter, so no click may arrive after that
    // variable goes out of scope.
    button.Clicked.Subscribe(object, [&clicks] { ++clicks; });
    return button;
  }
};

// Each probe point is covered by several panels. The see-through one is the last sibling and spans
// the whole canvas, so it would win everywhere if it were still a raycast target; at (900, 900) it
// is the only panel, hence the null result.
TEST_F(RoutingTest, TopmostElementTakesTheTap) {
  auto& below = Panel("below", nullptr, 0, 0, 500, 500);
  auto& above = Panel("above", nullptr, 100, 100, 200, 200);
  auto& child = Panel("child", &below, 400, 400, 50, 50);
  auto& hidden = Panel("hidden", nullptr, 0, 0, 60, 60);
  hidden.SetActive(false);
  auto& see = Panel("see-through", nullptr, 0, 0, 1080, 1920);
  Require<platform::Image>(see).SetRaycastTarget(false);

  EXPECT_EQ(Ui().RaycastAt({150, 150}), &above) << "later sibling draws above";
  EXPECT_EQ(Ui().RaycastAt({420, 420}), &child) << "child draws above its parent";
  EXPECT_EQ(Ui().RaycastAt({30, 30}), &below) << "inactive and non-target elements catch nothing";
  EXPECT_EQ(Ui().RaycastAt({900, 900}), nullptr);
}

TEST_F(RoutingTest, NestedGroupsDecideWhoGetsTheClick) {
  // The last two fields are the clicks expected on the button and on the background after one tap.
  struct Case {
    const char* name;
    bool outerBlocks, innerBlocks, outerInteractable, innerInteractable;
    int button, background;
  };
  // A group that doesn't block removes everything below it from the raycast, whatever an inner
  // group says. A group that isn't interactable still catches the tap but stops the click, so the
  // background gets nothing. In the third case the tap falls through the button onto the outer
  // panel, which has no Button, so both counts stay 0.
  const Case cases[] = {
      {"all on", true, true, true, true, 1, 0},
      {"outer lets taps through", false, true, true, true, 0, 1},
      {"inner lets taps through onto the outer panel", true, false, true, true, 0, 0},
      {"outer not interactable", true, true, false, true, 0, 0},
      {"inner not interactable", true, true, true, false, 0, 0},
      {"hidden screen: neither blocks nor interacts", false, true, false, true, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int buttonClicks = 0, backgroundClicks = 0;
    auto& background = Panel("background", nullptr, 0, 0, 1080, 1920);
    Counted(background, backgroundClicks);
    auto& outer = Panel("outer", nullptr, 0, 0, 1080, 1920);
    auto& outerGroup = outer.AddComponent<CanvasGroup>();
    outerGroup.SetBlocksRaycasts(c.outerBlocks);
    outerGroup.SetInteractable(c.outerInteractable);
    // Made with Element, so it has no Image and can't catch the tap itself.
    auto& inner = Element("inner", &outer, 100, 100, 400, 400);
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetBlocksRaycasts(c.innerBlocks);
    innerGroup.SetInteractable(c.innerInteractable);
    auto& button = Panel("button", &inner, 50, 50, 100, 100);
    Counted(button, buttonClicks);

    // The button covers 150 to 250 on both axes (100 from inner plus 50 of its own), so this is
    // its centre.
    Tap({200, 200});
    EXPECT_EQ(buttonClicks, c.button);
    EXPECT_EQ(backgroundClicks, c.background);
    // Removes this case's panels before its counters go out of scope and the next case builds its
    // own.
    runtime.Destroy(background);
    runtime.Destroy(outer);
    Tick();
  }
}

TEST_F(RoutingTest, NonInteractableButtonSwallowsTheTapInsteadOfPassingIt) {
  int belowClicks = 0, buttonClicks = 0;
  Counted(Panel("below", nullptr, 0, 0, 500, 500), belowClicks);
  auto& button = Counted(Panel("button", nullptr, 0, 0, 100, 100), buttonClicks);
  button.SetInteractable(false);
  Tap({50, 50});
  EXPECT_EQ(buttonClicks, 0);
  EXPECT_EQ(belowClicks, 0);
  EXPECT_EQ(button.State(), ButtonState::Disabled);
  // The same tap now counts once, which also shows that the earlier one was not kept and delivered
  // late.
  button.SetInteractable(true);
  Tap({50, 50});
  EXPECT_EQ(buttonClicks, 1);
}

TEST_F(RoutingTest, ClickBubblesFromAnImageToTheButtonAbove) {
  int clicks = 0;
  auto& button = Panel("button", nullptr, 0, 0, 300, 100);
  Counted(button, clicks);
  // The icon lies over the button and takes the hit at (20, 20), but has no Button of its own, so
  // the click goes up to its parent.
  Panel("icon", &button, 10, 10, 50, 50);
  Tap({20, 20});
  EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, ReleasingAwayFromTheButtonCancelsTheClick) {
  int clicks = 0;
  auto& button = Counted(Panel("button", nullptr, 0, 0, 100, 100), clicks);
  // Press and release get separate frames here, since Tap() would send both before one Tick() and
  // the pressed state could not be observed.
  runtime.GetInput().PointerDownAt({50, 50});
  Tick();
  EXPECT_EQ(button.State(), ButtonState::Pressed);
  // The button ends at y = 100, so this release is well above it.
  runtime.GetInput().PointerUpAt({55, 300});
  Tick();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.State(), ButtonState::Normal);

  button.SetTransition(platform::ButtonTransition::None);
  runtime.GetInput().PointerDownAt({50, 50});
  Tick();
  EXPECT_EQ(button.State(), ButtonState::Normal) << "no pressed look without the transition";
  runtime.GetInput().PointerUpAt({50, 50});
  Tick();
  EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, ButtonDestroyedByItsOwnClickIsNotCalledAgain) {
  int clicks = 0;
  auto& object = Panel("button", nullptr, 0, 0, 100, 100);
  // The counting subscriber comes first, so the click is counted before the second one destroys
  // the object.
  Counted(object, clicks).Clicked.Subscribe(object, [&] { runtime.Destroy(object); });
  // Both taps are sent before a single Tick(), so the second is already waiting when the first
  // destroys the button.
  runtime.GetInput().PointerDownAt({50, 50});
  runtime.GetInput().PointerUpAt({50, 50});
  runtime.GetInput().PointerDownAt({50, 50});
  runtime.GetInput().PointerUpAt({50, 50});
  Tick();
  Tick();
  EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, APanelInTheSceneTakesTapsAlongItsEventCamerasRaysUnderTheScreenCanvases) {
  auto& eye = Make("Eye");
  auto& camera = eye.AddComponent<platform::Camera>();
  // 200 x 200 units of a centimetre, 10 ahead, turned a little: about 333 pixels across.
  auto& panel = Make("Panel");
  auto& canvas = panel.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::WorldSpace);
  canvas.worldCamera = &camera;
  panel.GetComponent<platform::RectTransform>()->SetSizeDelta({200, 200});
  panel.GetTransform().SetPosition({0, 0, 10});
  panel.GetTransform().SetRotation(platform::Quaternion::Euler(0, 20, 0));
  panel.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  int clicks = 0;
  // Fills the upper right quarter of the 200 x 200 panel, which appears around the screen's centre
  // at (540, 960).
  auto& button = Element("Close", &panel, 100, 100, 100, 100);
  button.AddComponent<platform::Image>();
  Counted(button, clicks);

  Tap({560, 1000});
  EXPECT_EQ(clicks, 1) << "the upper right quarter of the panel";
  Tap({500, 1000});
  EXPECT_EQ(clicks, 1) << "the upper left quarter has nothing that takes taps";
  // 440 pixels above the centre, while the panel reaches only about 167.
  Tap({560, 1400});
  EXPECT_EQ(clicks, 1) << "above the panel";
  // A screen canvas over the same place is on top.
  Panel("Cover", nullptr, 500, 950, 100, 100);
  Tap({560, 1000});
  EXPECT_EQ(clicks, 1);
  // Without an event camera the panel takes no taps.
  canvas.worldCamera = nullptr;
  // Lies above the cover, which ends at y = 1050, but still within the panel, so the null result
  // comes from the missing camera.
  EXPECT_EQ(Ui().RaycastAt({560, 1100}), nullptr);
}

}  // namespace
}  // namespace touchline::testing
