/*
 * Draws canvas elements through the renderer and checks pixels of the resulting picture, along
 * with draw call and texture cache counts. A test builds elements with Box, Label or the fixture's
 * own helpers, takes a Shot and reads it with At, whose y grows upwards from the bottom edge.
 * Unless a test changes the screen, one canvas unit is one pixel, so the expected points follow
 * straight from the element rects. The counts depend on the frame just drawn, so they are read
 * after a shot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Text.h"
#include "tests/renderer/RenderFixture.h"

namespace touchline::testing {
namespace {

using platform::Color32;

constexpr Color32 Black{0, 0, 0, 255};

class CanvasPassTest : public RenderFixture {
 protected:
  platform::Image& Box(std::string name, platform::Object* parent, float x, float y, float w,
                       float h, platform::Color color = platform::Color::White()) {
    auto& image = Require<platform::Image>(Panel(std::move(name), parent, x, y, w, h));
    image.SetColor(color);
    return image;
  }
  platform::Text& Label(platform::Object* parent, std::string text, float x, float y, float w,
                        float h, int size = 48) {
    auto& label = Element("Label", parent, x, y, w, h).AddComponent<platform::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    return label;
  }
  const platform::FrameStats& Stats() { return Renderer().GetRenderer()->Stats(); }
  // Plain average of the channels, meant for white or grey shapes: pure green gives only 85, below
  // the 128 used as a threshold.
  static int Gray(Color32 c) { return (c.r + c.g + c.b) / 3; }
};

TEST_F(CanvasPassTest, HalfFadedGroupDrawsAtHalfAlphaAndGroupsMultiply) {
  auto& outer = Element("Outer", nullptr, 0, 0, 1080, 1920);
  outer.AddComponent<platform::CanvasGroup>().SetAlpha(0.5f);
  Box("Half", &outer, 100, 100, 200, 200);
  auto& inner = Element("Inner", &outer, 400, 100, 200, 200);
  inner.AddComponent<platform::CanvasGroup>().SetAlpha(0.5f);
  Box("Quarter", &inner, 0, 0, 200, 200);
  Box("Own alpha", nullptr, 700, 100, 200, 200, {1, 1, 1, 0.5f});
  auto& hidden = Element("Hidden", nullptr, 100, 500, 200, 200);
  hidden.AddComponent<platform::CanvasGroup>().SetAlpha(0);
  Box("Invisible", &hidden, 0, 0, 200, 200);

  auto shot = Shot("faded");
  ASSERT_NE(shot, nullptr);
  // White at half alpha over black is 255 x 0.5 = 127.5. The inner group's 0.5 multiplies with the
  // outer 0.5 to 0.25, giving about 64, and the box with its own alpha must match the single
  // group.
  EXPECT_NEAR(Gray(At(*shot, 200, 200)), 128, 3);
  EXPECT_NEAR(Gray(At(*shot, 500, 200)), 64, 3);
  EXPECT_NEAR(Gray(At(*shot, 800, 200)), 128, 3);
  EXPECT_EQ(At(*shot, 200, 600), Black);
}

TEST_F(CanvasPassTest, FillMethodsCutTheImage) {
  struct Case {
    platform::FillMethod method;
    float amount;
    // Points in the element (0..1 each way) and whether each is drawn.
    std::vector<std::tuple<float, float, bool>> points;
  };
  // The points show the directions: the radial fill starts at the top and runs clockwise, so a
  // quarter covers the upper right and a half the whole right side. Horizontal fills from the
  // left, vertical from the bottom, and None ignores the amount.
  const Case cases[] = {
      {platform::FillMethod::Radial360,
       0.25f,
       {{0.75f, 0.75f, true},
        {0.25f, 0.75f, false},
        {0.25f, 0.25f, false},
        {0.75f, 0.25f, false},
        {0.55f, 0.9f, true},
        {0.9f, 0.55f, true}}},
      {platform::FillMethod::Radial360,
       0.5f,
       {{0.75f, 0.75f, true}, {0.75f, 0.25f, true}, {0.25f, 0.25f, false}, {0.25f, 0.75f, false}}},
      {platform::FillMethod::Horizontal, 0.3f, {{0.2f, 0.5f, true}, {0.4f, 0.5f, false}}},
      {platform::FillMethod::Vertical, 0.3f, {{0.5f, 0.2f, true}, {0.5f, 0.4f, false}}},
      {platform::FillMethod::None, 0.3f, {{0.9f, 0.9f, true}}},
      {platform::FillMethod::Radial360, 0, {{0.75f, 0.75f, false}, {0.5f, 0.9f, false}}},
  };
  for (const Case& c : cases) {
    auto& image = Box("Filled", nullptr, 240, 660, 600, 600);
    image.SetFillMethod(c.method);
    image.SetFillAmount(c.amount);
    auto shot = Shot("fill");
    ASSERT_NE(shot, nullptr);
    for (const auto& [u, v, drawn] : c.points) {
      const Color32 pixel =
          At(*shot, 240 + static_cast<int>(u * 600), 660 + static_cast<int>(v * 600));
      EXPECT_EQ(Gray(pixel) > 128, drawn) << "method " << static_cast<int>(c.method) << " amount "
                                          << c.amount << " at " << u << "," << v;
    }
    // An image left behind would show through where the next case expects nothing drawn.
    runtime.Destroy(image.GetObject());
  }
}

TEST_F(CanvasPassTest, ListViewportClipsItsRows) {
  auto& viewport = Element("List", nullptr, 100, 800, 600, 400);
  auto& list = viewport.AddComponent<platform::RecyclingList>();
  list.SetRowTemplate(
      [](platform::Runtime& rt) -> platform::Object& {
        auto& row = rt.CreateObject("Row");
        row.AddComponent<platform::RectTransform>();
        row.AddComponent<platform::Image>();
        return row;
      },
      150);
  list.Initialize(10);
  // The viewport covers y 800 to 1200. Scrolled by 75, row 0 spans 1125 to 1275 and row 3 spans
  // 675 to 825, so both cross an edge and are sampled on either side of it.
  list.ScrollTo(75);  // the first visible row sticks out half above the viewport
  auto shot = Shot("list");
  ASSERT_NE(shot, nullptr);
  // Row 0 must still exist, or the black pixel above the viewport would prove no clipping.
  ASSERT_NE(list.RowObject(0), nullptr);
  EXPECT_GT(Gray(At(*shot, 400, 1195)), 200);  // inside, top edge
  EXPECT_EQ(At(*shot, 400, 1210), Black);      // the same row, above the viewport
  EXPECT_GT(Gray(At(*shot, 400, 805)), 200);   // inside, bottom edge
  EXPECT_EQ(At(*shot, 400, 790), Black);       // a row below the viewport
  EXPECT_EQ(At(*shot, 720, 1000), Black);      // beside it
}

TEST_F(CanvasPassTest, SpriteTintNineSlicesAndUvRect) {
  auto& library = platform::SpriteLibrary::Of(runtime);
  auto& pill = Box("Pill", nullptr, 100, 1400, 800, 120, {1, 0, 0, 1});
  pill.SetSprite(library.Get("pill"));
  ASSERT_NE(pill.GetSprite(), nullptr);
  EXPECT_TRUE(pill.GetSprite()->Border().Any());

  auto texture = std::make_shared<platform::Texture2D>(2, 1);
  texture->SetPixel(0, 0, {255, 0, 0, 255});
  texture->SetPixel(1, 0, {0, 255, 0, 255});
  auto& raw = Element("Raw", nullptr, 100, 200, 400, 400).AddComponent<platform::RawImage>();
  raw.SetTexture(texture);
  // Starts at 0.75, the centre of the right texel, so that blending between neighbouring texels
  // brings no red into the sampled green.
  raw.SetUvRect({0.75f, 0, 0.25f, 1});

  auto shot = Shot("slices");
  ASSERT_NE(shot, nullptr);
  // Tinted red; the ends stay round (a corner of the rect is empty) while the straight middle
  // is stretched.
  const Color32 middle = At(*shot, 500, 1460);
  EXPECT_GT(middle.r, 240);
  EXPECT_LT(middle.g, 10);
  // The pill spans 100 to 900 by 1400 to 1520; these two points lie 3 to 4 pixels inside opposite
  // corners, where a round end leaves the rect empty.
  EXPECT_EQ(At(*shot, 103, 1403), Black);
  EXPECT_EQ(At(*shot, 896, 1516), Black);
  EXPECT_GT(At(*shot, 160, 1460).r, 240);  // the round end is 60 units wide, not stretched
  EXPECT_GT(At(*shot, 500, 1402).r, 240);  // straight edges reach the rect
  // The UV rect shows only the right half of the texture.
  const Color32 uv = At(*shot, 300, 400);
  EXPECT_GT(uv.g, 240);
  EXPECT_LT(uv.r, 10);
}

TEST_F(CanvasPassTest, ElementsShareADrawCallPastWhatTheyDoNotOverlap) {
  auto& library = platform::SpriteLibrary::Of(runtime);
  // Left half red, right half blue.
  auto picture = std::make_shared<platform::Texture2D>(2, 1);
  picture->SetPixel(0, 0, {255, 0, 0, 255});
  picture->SetPixel(1, 0, {0, 0, 255, 255});
  auto half = [&](platform::Object* parent, float x, float y, float size, float u) {
    auto& raw = Element("Picture", parent, x, y, size, size).AddComponent<platform::RawImage>();
    raw.SetTexture(picture);
    raw.SetUvRect({u, 0, 0.5f, 1});
  };
  // Rows of a sprite, a picture, a plain box and a text, side by side: one call per texture.
  for (int row = 0; row < 10; ++row) {
    const float y = 100 + static_cast<float>(row) * 100;
    Box("Circle", nullptr, 0, y, 80, 80).SetSprite(library.Get("circle"));
    half(nullptr, 100, y, 80, 0);
    Box("Plain", nullptr, 200, y, 40, 80, {0, 1, 0, 1});
    Label(nullptr, "Row " + std::to_string(row), 260, y, 400, 80);
  }
  ASSERT_NE(Shot("batch"), nullptr);
  // Forty elements of four kinds alternate in creation order, so reaching three calls takes moving
  // elements ahead of others they do not overlap.
  EXPECT_EQ(Stats().drawCalls, 3);

  // A picture, a circle over it and the picture's other half over the circle: whatever runs
  // they share with the rows, each is drawn over the one before.
  half(nullptr, 700, 1500, 300, 0);
  Box("Circle", nullptr, 700, 1500, 300, 300).SetSprite(library.Get("circle"));
  half(nullptr, 825, 1625, 50, 0.5f);
  auto shot = Shot("overlaps");
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(Stats().drawCalls, 3);
  // The circle has radius 150 around (850, 1650). The corner point is about 205 away and so
  // outside it, the ring point is 60 below the centre and clear of the 50-unit blue square, and
  // the last point is the centre of both.
  const Color32 corner = At(*shot, 705, 1505), ring = At(*shot, 850, 1590),
                centre = At(*shot, 850, 1650);
  EXPECT_TRUE(corner.r > 200 && corner.b < 50) << "the red half shows outside the circle";
  EXPECT_TRUE(ring.r > 200 && ring.g > 200 && ring.b > 200) << "the circle covers the red half";
  EXPECT_TRUE(centre.b > 200 && centre.r < 50) << "the blue half lies over the circle";
  // The rows still show whole.
  EXPECT_GT(Gray(At(*shot, 40, 140)), 200);
  EXPECT_GT(At(*shot, 140, 140).r, 200);
  EXPECT_GT(At(*shot, 220, 140).g, 200);
}

TEST_F(CanvasPassTest, HeadshotEdgesAtAnOddScaleShowNoGoldColumn) {
  // The default window's screen: the canvas at 0.562, so a 180-unit headshot is 101.25 pixels.
  runtime.GetScreen() = {607, 1080};
  const auto gold = FlatPicture({0xF2, 0xB7, 0x05, 255});
  auto& library = platform::SpriteLibrary::Of(runtime);
  std::vector<platform::RectTransform*> headshots;
  for (int i = 0; i < 4; ++i) {
    // The fractional steps put each headshot at a different offset within a pixel, so the edges
    // meet several rounding cases.
    const float x = 60.3f + static_cast<float>(i) * 240.4f,
                y = 900.7f + static_cast<float>(i) * 3.3f;
    auto& object = Element("Headshot", nullptr, x, y, 180, 180);
    object.AddComponent<platform::RawImage>().SetTexture(gold);
    auto& cutout = Box("Cutout", &object, 0, 0, 180, 180);
    cutout.SetSprite(library.Get("headshot_cutout"));
    headshots.push_back(object.GetComponent<platform::RectTransform>());
  }
  auto shot = Shot("headshots");
  ASSERT_NE(shot, nullptr);
  // Gold showing, even mixed into the cutout's navy at a partly covered pixel.
  auto isGold = [](Color32 c) { return c.r > c.b + 60; };
  for (const platform::RectTransform* rect : headshots) {
    const auto corners = rect->WorldCorners();
    // The outermost pixels whose centres the quad covers.
    const int left = static_cast<int>(std::ceil(corners[0].x - 0.5f));
    const int right = static_cast<int>(std::ceil(corners[2].x - 0.5f)) - 1;
    const int bottom = static_cast<int>(std::ceil(corners[0].y - 0.5f));
    const int top = static_cast<int>(std::ceil(corners[2].y - 0.5f)) - 1;
    ASSERT_TRUE(isGold(At(*shot, (left + right) / 2, (bottom + top) / 2)));  // the picture shows
    int edgeGold = 0;
    for (int y = bottom; y <= top; ++y) {
      edgeGold += isGold(At(*shot, left, y)) + isGold(At(*shot, right, y));
    }
    for (int x = left; x <= right; ++x) {
      edgeGold += isGold(At(*shot, x, bottom)) + isGold(At(*shot, x, top));
    }
    EXPECT_EQ(edgeGold, 0) << "headshot at x " << corners[0].x;
  }
}

TEST_F(CanvasPassTest, TextureChangesAreUploadedAndFreedTexturesLeaveTheCache) {
  auto texture = std::make_shared<platform::Texture2D>(1, 1);
  texture->SetPixel(0, 0, {255, 0, 0, 255});
  auto& raw = Element("Raw", nullptr, 0, 0, 100, 100).AddComponent<platform::RawImage>();
  raw.SetTexture(texture);
  auto shot = Shot();
  EXPECT_GT(At(*shot, 50, 50).r, 240);
  const std::size_t cached = Renderer().GetRenderer()->Textures().Size();

  // Same texture object, new pixels: the cached copy must be refreshed and not reused.
  texture->SetPixel(0, 0, {0, 0, 255, 255});
  shot = Shot();
  EXPECT_GT(At(*shot, 50, 50).b, 240);
  EXPECT_LT(At(*shot, 50, 50).r, 10);

  // Both the element and the test let go of the texture; its cache entry is expected gone once
  // another frame is drawn.
  raw.SetTexture(nullptr);
  texture.reset();
  Shot();
  EXPECT_EQ(Renderer().GetRenderer()->Textures().Size(), cached - 1);
}

TEST_F(CanvasPassTest, AccentedNamesDrawTheirAccents) {
  Label(nullptr, "E", 100, 1000, 200, 200, 96);
  Label(nullptr, "É", 400, 1000, 200, 200, 96);
  Label(nullptr, "Zoë Ðorđević-Šćepanović", 40, 600, 1000, 120, 48);
  auto shot = Shot("accents");
  ASSERT_NE(shot, nullptr);
  // Both letters share the baseline and the cap height; only É has ink above it.
  int capTop = 1000;
  // Rows run upwards, so capTop ends on the highest row where E has ink. If nothing was drawn it
  // stays 1000 and the assertion below stops the test.
  for (int y = 1000; y < 1200; ++y) {
    if (InkIn(*shot, 100, y, 200, 1, Black) > 0) capTop = y;
  }
  ASSERT_GT(capTop, 1050);
  // Looks from three rows above the cap height to the top of the label; with capTop 1120 that is
  // rows 1123 to 1199.
  EXPECT_GT(InkIn(*shot, 400, capTop + 3, 200, 1200 - capTop - 3, Black), 50);
  EXPECT_GT(InkIn(*shot, 40, 600, 1000, 120, Black), 2000);
}

TEST_F(CanvasPassTest, PressedButtonShrinksAndFocusRingShows) {
  auto& object = Panel("Button", nullptr, 340, 900, 400, 120);
  auto& button = object.AddComponent<platform::Button>();
  runtime.GetInput().PointerDownAt({540, 960});
  auto shot = Shot("pressed");
  ASSERT_EQ(button.State(), platform::ButtonState::Pressed);
  EXPECT_EQ(At(*shot, 345, 960), Black);  // 0.96 of 400 leaves 8 px free at each end
  EXPECT_GT(Gray(At(*shot, 360, 960)), 200);
  runtime.GetInput().PointerUpAt({540, 960});
  Tick();

  auto& focus = runtime.GetSystem<platform::KeyboardFocus>();
  focus.ringColor = {1, 0, 0, 1};
  runtime.GetInput().PressKey(platform::KeyCode::Tab);
  shot = Shot("focus");
  ASSERT_EQ(focus.Focused(), &button);
  // The button's top edge is at 1020, so red at 1027 can only come from the ring.
  EXPECT_GT(At(*shot, 540, 900 + 120 + 7).r, 200);  // the ring over the top edge
  EXPECT_LT(At(*shot, 540, 900 + 120 + 7).g, 60);
}

}  // namespace
}  // namespace touchline::testing
