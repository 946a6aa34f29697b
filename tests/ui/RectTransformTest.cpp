/*
 * Checks the layout arithmetic of UI rectangles: scaling from canvas to screen, anchors and
 * offsets under a parent that changes size, hit tests on turned elements, and sizes derived from
 * an aspect ratio. Tests build small hierarchies under the fixture's canvas, or a canvas of their
 * own, and compare sizes and corners worked out by hand. Several read a size right after changing
 * the parent, with no frame in between, so the result has to be current at once.
 */
#include <gtest/gtest.h>

#include "platform/ui/AspectRatioFitter.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {
namespace {

using platform::AspectMode;
using platform::Quaternion;
using platform::RectTransform;
using platform::Vector2;

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, CanvasScalesReferenceUnitsToScreenPixels) {
  // The screen is half the 1080 x 1920 reference, so every unit becomes half a pixel. The box from
  // (100, 200) to (300, 300) must land on (50, 100) to (150, 150).
  runtime.GetScreen() = {540, 960};
  Tick();
  auto& box = Element("box", nullptr, 100, 200, 200, 100);
  const auto corners = Require<RectTransform>(box).WorldCorners();
  EXPECT_NEAR(corners[0].x, 50, 1e-3f);
  EXPECT_NEAR(corners[0].y, 100, 1e-3f);
  EXPECT_NEAR(corners[2].x, 150, 1e-3f);
  EXPECT_NEAR(corners[2].y, 150, 1e-3f);
  EXPECT_NEAR(box.GetTransform().Position().x, 50, 1e-3f) << "the Transform is kept in step";
}

TEST_F(RectTransformTest, ElementsBuiltWithTheirCanvasInOneSceneBuildKeepTheirPlaces) {
  platform::Object* top = nullptr;
  platform::Object* bottom = nullptr;
  // The elements get their rectangles while the canvas itself is still being built, so positions
  // must come out right whatever size the canvas had at that moment.
  runtime.Instantiate([&](platform::Runtime& rt) -> platform::Object& {
    auto& canvas = rt.CreateObject("built canvas");
    canvas.AddComponent<platform::Canvas>().SetReferenceResolution({1080, 1920});
    const auto anchored = [&](const char* name, Vector2 anchor, Vector2 position) {
      auto& object = rt.CreateObject(name, &canvas);
      auto& rect = object.AddComponent<RectTransform>();
      // Anchor and pivot are the same point, so the position is simply the distance from that edge
      // of the canvas: 1920 - 16 = 1904 for the top edge of one, 32 for the bottom edge of the
      // other.
      rect.SetAnchors(anchor, anchor);
      rect.SetPivot(anchor);
      rect.SetSizeDelta({984, 120});
      rect.SetAnchoredPosition(position);
      return &object;
    };
    top = anchored("top", {0.5f, 1}, {0, -16});
    bottom = anchored("bottom", {0.5f, 0}, {0, 32});
    return canvas;
  });
  Tick();
  EXPECT_NEAR(Require<RectTransform>(*top).WorldCorners()[1].y, 1904, 1e-3f);
  EXPECT_NEAR(Require<RectTransform>(*bottom).WorldCorners()[0].y, 32, 1e-3f);
}

TEST_F(RectTransformTest, ParentResizeStretchesChildrenAndKeepsAnchoredOnes) {
  auto& parent = Make("parent", &canvasObject);
  auto& parentRect = parent.AddComponent<RectTransform>();
  parentRect.SetSizeDelta({400, 400});

  auto& fill = Make("fill", &parent);
  auto& fillRect = fill.AddComponent<RectTransform>();
  // Anchors in opposite corners tie the size to the parent's, less the offsets: 400 - 10 - 10 =
  // 380, and after the resize 600 - 20 = 580 by 200 - 20 = 180.
  fillRect.SetAnchors({0, 0}, {1, 1});
  fillRect.SetOffsetMin({10, 10});
  fillRect.SetOffsetMax({-10, -10});

  auto& corner = Make("corner", &parent);
  auto& cornerRect = corner.AddComponent<RectTransform>();
  cornerRect.SetAnchors({1, 1}, {1, 1});
  cornerRect.SetSizeDelta({20, 20});
  cornerRect.SetAnchoredPosition({-15, -15});

  ExpectNear(fillRect.Size(), {380, 380});
  parentRect.SetSizeDelta({600, 200});
  ExpectNear(fillRect.Size(), {580, 180});
  // Coordinates run from the middle of the 600 x 200 parent, whose lower left corner is (-300,
  // -100); the offsets of 10 move it to (-290, -90).
  ExpectNear(fillRect.RectInParent().Min(), {-290, -90});
  ExpectNear(cornerRect.AnchoredPosition(), {-15, -15});
  // The parent's upper right corner is (300, 100), and the fixed offset of -15 on both axes gives
  // (285, 85).
  ExpectNear(cornerRect.RectInParent().Center(), {285, 85});
  ExpectNear(fillRect.OffsetMin(), {10, 10});
  ExpectNear(fillRect.OffsetMax(), {-10, -10});
}

TEST_F(RectTransformTest, HitTestFollowsRotation) {
  auto& card = Panel("card", nullptr, 450, 450, 100, 100);
  auto* rect = card.GetComponent<RectTransform>();
  // Moving the pivot to the middle makes the card turn about its centre. The position is then set
  // to (500, 500) so that the card still covers 450 to 550 on both axes.
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({500, 500});
  EXPECT_TRUE(rect->ContainsWorldPoint({545, 545}));
  EXPECT_FALSE(rect->ContainsWorldPoint({560, 500}));
  // After the turn the tips reach about 70.7 from the centre along the axes, while the sides are
  // only 50 away on the diagonals. The point (545, 545) is about 63.6 out on a diagonal and falls
  // outside; (560, 500) is 60 out on an axis and falls inside.
  card.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
  EXPECT_FALSE(rect->ContainsWorldPoint({545, 545})) << "the corner turned away";
  EXPECT_TRUE(rect->ContainsWorldPoint({560, 500})) << "the tip turned in";
  // A zero scale can't be inverted to bring the point into local space, so even the centre must
  // count as a miss.
  card.GetTransform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(rect->ContainsWorldPoint({500, 500})) << "a collapsed element catches nothing";
}

TEST_F(RectTransformTest, AspectRatioFitterModes) {
  struct Case {
    AspectMode mode;
    Vector2 startSize;
    Vector2 expected;
  };
  // Parent 400 x 200 and a portrait ratio of 0.5, so that every mode gives another size.
  const Case cases[] = {
      {AspectMode::WidthControlsHeight, {100, 10}, {100, 200}},
      {AspectMode::HeightControlsWidth, {10, 100}, {50, 100}},
      {AspectMode::FitInParent, {10, 10}, {100, 200}},
      {AspectMode::EnvelopeParent, {10, 10}, {400, 800}},
      {AspectMode::None, {10, 10}, {10, 10}},
  };
  for (const auto& c : cases) {
    auto& parent = Make("parent", &canvasObject);
    parent.AddComponent<RectTransform>().SetSizeDelta({400, 200});
    auto& child = Make("child", &parent);
    auto& rect = child.AddComponent<RectTransform>();
    rect.SetSizeDelta(c.startSize);
    auto& fitter = child.AddComponent<platform::AspectRatioFitter>();
    fitter.SetAspectRatio(0.5f);
    fitter.SetMode(c.mode);
    // The ratio is width over height, so 0.5 makes the height twice the width. Fitting is limited
    // by the parent's height, 200, giving 100 x 200; enveloping must cover its width, 400, giving
    // 400 x 800.
    ExpectNear(rect.Size(), c.expected);
    runtime.Destroy(parent);
    Tick();
  }
}

TEST_F(RectTransformTest, FitterFollowsItsParentsResize) {
  auto& parent = Make("parent", &canvasObject);
  auto& parentRect = parent.AddComponent<RectTransform>();
  parentRect.SetSizeDelta({400, 200});
  auto& child = Make("child", &parent);
  auto& rect = child.AddComponent<RectTransform>();
  auto& fitter = child.AddComponent<platform::AspectRatioFitter>();
  // A ratio of 1 makes the child a square as large as the parent's shorter side: 200 at first,
  // then 100 once the width becomes the limit.
  fitter.SetAspectRatio(1);
  fitter.SetMode(AspectMode::FitInParent);
  ExpectNear(rect.Size(), {200, 200});
  parentRect.SetSizeDelta({100, 300});
  ExpectNear(rect.Size(), {100, 100});
}

}  // namespace
}  // namespace touchline::testing
