/*
 * Builds small UI trees, renders a frame with Shot and checks single pixels, amounts of ink or
 * renderer statistics. The screen is 1080 x 1920 with y counted upwards from the bottom, and one
 * canvas unit is one pixel, so element positions can be used directly as pixel coordinates. The
 * background is opaque black, so a black pixel means that nothing was drawn there. Statistics,
 * cache size and button state are read after Shot, because rendering the frame is what updates
 * them.
 */
#include <gtest/gtest.h>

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
  // Boxes are white unless a colour is given, so over the black background their grey level shows
  // the alpha they were drawn with.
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
  // Describes the latest frame, so it has to be read after the Shot it is meant for.
  const platform::FrameStats& Stats() { return Renderer().GetRenderer()->Stats(); }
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
  // White at alpha 0.5 over black gives about 128, and the nested group gives 0.5 * 0.5 * 255,
  // about 64. A colour's own alpha acts just like a group's, and a group at 0 leaves the
  // background untouched.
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
  // The radial fill starts at the top and runs clockwise: 0.25 covers the upper right quarter and
  // 0.5 the whole right half. Horizontal grows from the left and vertical from the bottom. None
  // ignores the amount, and an amount of 0 draws nothing.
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
      // The fractions map onto a 600-unit square at (240, 660): (0.75, 0.75) reads pixel (690,
      // 1110).
      const Color32 pixel =
          At(*shot, 240 + static_cast<int>(u * 600), 660 + static_cast<int>(v * 600));
      EXPECT_EQ(Gray(pixel) > 128, drawn) << "method " << static_cast<int>(c.method) << " amount "
                                          << c.amount << " at " << u << "," << v;
    }
    // The next case uses the same place, and a leftover image would show through where the new one
    // is cut.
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
  list.ScrollTo(75);  // the first visible row sticks out half above the viewport
  auto shot = Shot("list");
  ASSERT_NE(shot, nullptr);
  // Row 0 must still exist, or the black pixel above the viewport would prove nothing about
  // clipping.
  ASSERT_NE(list.RowObject(0), nullptr);
  // The viewport spans y 800 to 1200. With 150-unit rows stacked without gaps and scrolled by 75,
  // row 0 covers 1125 to 1275 and row 3 covers 675 to 825, so each crosses an edge and has to be
  // cut there.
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
  // Without the sprite the box would be a plain red rectangle, and without borders there would be
  // nothing to slice.
  ASSERT_NE(pill.GetSprite(), nullptr);
  EXPECT_TRUE(pill.GetSprite()->Border().Any());

  auto texture = std::make_shared<platform::Texture2D>(2, 1);
  texture->SetPixel(0, 0, {255, 0, 0, 255});
  texture->SetPixel(1, 0, {0, 255, 0, 255});
  auto& raw = Element("Raw", nullptr, 100, 200, 400, 400).AddComponent<platform::RawImage>();
  raw.SetTexture(texture);
  // The rect starts at 0.75, the centre of the green texel, and runs to the right edge, so
  // filtering has no red to mix in.
  raw.SetUvRect({0.75f, 0, 0.25f, 1});

  auto shot = Shot("slices");
  ASSERT_NE(shot, nullptr);
  // Tinted red; the ends stay round (a corner of the rect is empty) while the straight middle
  // is stretched.
  const Color32 middle = At(*shot, 500, 1460);
  EXPECT_GT(middle.r, 240);
  EXPECT_LT(middle.g, 10);
  // This point and the next lie 3 to 4 units inside opposite corners of the rect, where a round
  // end leaves the background visible.
  EXPECT_EQ(At(*shot, 103, 1403), Black);
  EXPECT_EQ(At(*shot, 896, 1516), Black);
  EXPECT_GT(At(*shot, 160, 1460).r, 240);  // the round end is 60 units wide, not stretched
  EXPECT_GT(At(*shot, 500, 1402).r, 240);  // straight edges reach the rect
  // The UV rect shows only the right half of the texture.
  const Color32 uv = At(*shot, 300, 400);
  EXPECT_GT(uv.g, 240);
  EXPECT_LT(uv.r, 10);
}

TEST_F(CanvasPassTest, QuadsSharingATextureAreOneDrawCall) {
  for (int i = 0; i < 50; ++i) {
    Box("Plain", nullptr, static_cast<float>(i * 20), 100, 10, 10, {0.5f, 0.5f, 1, 1});
  }
  Label(nullptr, "Texts and plain boxes share the atlas", 0, 300, 1080, 100);
  ASSERT_NE(Shot("batch"), nullptr);
  // Quads with the same texture join one draw call whatever their colour, so 50 boxes and a line
  // of text cost no more than one box.
  EXPECT_EQ(Stats().drawCalls, 1);

  auto& library = platform::SpriteLibrary::Of(runtime);
  // The circles come after everything that uses the atlas, so the texture changes just once.
  // Mixing them in between would split the runs.
  for (int i = 0; i < 10; ++i) {
    Box("Sprite", nullptr, static_cast<float>(i * 100), 500, 80, 80)
        .SetSprite(library.Get("circle"));
  }
  ASSERT_NE(Shot("batch2"), nullptr);
  EXPECT_EQ(Stats().drawCalls, 2);  // the atlas run, then one run of ten circles
}

TEST_F(CanvasPassTest, TextureChangesAreUploadedAndFreedTexturesLeaveTheCache) {
  auto texture = std::make_shared<platform::Texture2D>(1, 1);
  texture->SetPixel(0, 0, {255, 0, 0, 255});
  auto& raw = Element("Raw", nullptr, 0, 0, 100, 100).AddComponent<platform::RawImage>();
  raw.SetTexture(texture);
  auto shot = Shot();
  EXPECT_GT(At(*shot, 50, 50).r, 240);
  const std::size_t cached = Renderer().GetRenderer()->Textures().Size();

  // The texture object stays the same and only its content changes, so the renderer must notice
  // the edit and not go on using its cached upload.
  texture->SetPixel(0, 0, {0, 0, 255, 255});
  shot = Shot();
  EXPECT_GT(At(*shot, 50, 50).b, 240);
  EXPECT_LT(At(*shot, 50, 50).r, 10);

  raw.SetTexture(nullptr);
  // The component and the test each hold the texture, so both must let go before it is freed. Its
  // cache entry is gone after the next frame.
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
  // Goes up one pixel row at a time, so capTop ends at the highest row in which the plain E has
  // ink.
  for (int y = 1000; y < 1200; ++y) {
    if (InkIn(*shot, 100, y, 200, 1, Black) > 0) capTop = y;
  }
  // Had the E drawn nothing, capTop would still be 1000 and the next check would count the whole
  // letter as its accent.
  ASSERT_GT(capTop, 1050);
  // The strip starts 3 rows above the top of the E, clear of its soft edge, so the ink found there
  // belongs to the accent.
  EXPECT_GT(InkIn(*shot, 400, capTop + 3, 200, 1200 - capTop - 3, Black), 50);
  EXPECT_GT(InkIn(*shot, 40, 600, 1000, 120, Black), 2000);
}

TEST_F(CanvasPassTest, PressedButtonShrinksAndFocusRingShows) {
  auto& object = Panel("Button", nullptr, 340, 900, 400, 120);
  auto& button = object.AddComponent<platform::Button>();
  // The centre of the button: 340 + 200 and 900 + 60. The press is handled in the frame that Shot
  // runs, so the state is checked after it.
  runtime.GetInput().PointerDownAt({540, 960});
  auto shot = Shot("pressed");
  ASSERT_EQ(button.State(), platform::ButtonState::Pressed);
  EXPECT_EQ(At(*shot, 345, 960), Black);  // 0.96 of 400 leaves 8 px free at each end
  EXPECT_GT(Gray(At(*shot, 360, 960)), 200);
  runtime.GetInput().PointerUpAt({540, 960});
  // The release gets a tick of its own, so the button is no longer held when Tab moves the focus.
  Tick();

  auto& focus = runtime.GetSystem<platform::KeyboardFocus>();
  focus.ringColor = {1, 0, 0, 1};
  runtime.GetInput().PressKey(platform::KeyCode::Tab);
  shot = Shot("focus");
  ASSERT_EQ(focus.Focused(), &button);
  // The button's top edge is at 1020, so this reads 7 units above it. White would pass the check
  // on red as well; it is the low green that identifies the ring.
  EXPECT_GT(At(*shot, 540, 900 + 120 + 7).r, 200);  // the ring over the top edge
  EXPECT_LT(At(*shot, 540, 900 + 120 + 7).g, 60);
}

}  // namespace
}  // namespace touchline::testing
