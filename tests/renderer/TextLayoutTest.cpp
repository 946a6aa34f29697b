/*
 * Lays out short strings with a real font engine and checks line counts, glyph positions, fitted
 * sizes and font errors. SetUp opens a new TextEngine for each fixture test; the test then fills
 * in a TextRequest, often changing it step by step, and reads the returned TextLayout. Expected
 * positions are ranges rather than exact values, and glyph y grows upwards from the rect's bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/FontFiles.h"
#include "platform/render/TextEngine.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using platform::HorizontalAlignment;
using platform::VerticalAlignment;

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    const auto files = platform::FindFontFiles({}, &error);
    ASSERT_TRUE(files) << error;
    engine = platform::TextEngine::Open(*files, &error);
    ASSERT_NE(engine, nullptr) << error;
  }
  platform::TextLayout Layout(platform::TextRequest request) {
    platform::TextLayout layout;
    engine->Layout(request, layout);
    return layout;
  }
  // A layout without glyphs gives the start value 1e9, which no upper bound in these tests
  // accepts.
  static float Left(const platform::TextLayout& layout) {
    float x = 1e9f;
    for (const auto& g : layout.glyphs) x = std::min(x, g.x);
    return x;
  }
  // With y growing upwards the first line has the greatest baseline, so the maximum finds it in
  // whatever order the glyphs come.
  static float TopBaseline(const platform::TextLayout& layout) {
    float y = -1e9f;
    for (const auto& g : layout.glyphs) y = std::max(y, g.y);
    return y;
  }

  std::unique_ptr<platform::TextEngine> engine;
};

TEST_F(TextLayoutTest, AlignmentsPlaceTheLineInTheRect) {
  struct Case {
    HorizontalAlignment h;
    VerticalAlignment v;
    float minX, maxX;  // where the line's first glyph may start
    float minY, maxY;  // where the first baseline may be
  };
  // "Goal" at 40 px is about 95 px wide; the rect is 600 x 300.
  const Case cases[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top, 0, 4, 250, 265},
      {HorizontalAlignment::Center, VerticalAlignment::Middle, 240, 270, 125, 145},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom, 490, 520, 5, 20},
  };
  // Centring leaves (600 - 95) / 2, about 252, to the left of the text, and right alignment leaves
  // about 505; both fall inside their ranges. The middle case expects a baseline below 150 because
  // the letters stand on it.
  for (const Case& c : cases) {
    platform::TextRequest request;
    request.text = "Goal";
    request.fontSize = 40;
    request.width = 600;
    request.height = 300;
    request.placement.horizontal = c.h;
    request.placement.vertical = c.v;
    const auto layout = Layout(request);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_GE(Left(layout), c.minX);
    EXPECT_LE(Left(layout), c.maxX);
    EXPECT_GE(TopBaseline(layout), c.minY);
    EXPECT_LE(TopBaseline(layout), c.maxY);
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
  platform::TextRequest request;
  request.text = "Vote for the player of the match";
  request.fontSize = 40;
  request.width = 300;
  request.height = 1000;
  EXPECT_GE(Layout(request).lines, 3);
  // Wrapping was on by default above. Without it the single line runs past the width of 300, so
  // fits turns false.
  request.placement.wrap = false;
  EXPECT_EQ(Layout(request).lines, 1);
  EXPECT_FALSE(Layout(request).fits);

  request.placement.wrap = true;
  // This word has no space to wrap at, so it must be split inside to stay within 300.
  request.text = "Supercalifragilisticexpialidocious";
  const auto broken = Layout(request);
  EXPECT_GE(broken.lines, 2);
  EXPECT_LE(broken.contentWidth, 300);

  // The empty line between the two adjacent newlines counts too: one, two, blank, four.
  request.text = "one\ntwo\n\nfour";
  EXPECT_EQ(Layout(request).lines, 4);
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
  platform::TextRequest request;
  request.text = "Champions of the league";
  request.fontSize = 64;
  request.width = 400;
  request.height = 80;
  request.placement.bestFit = true;
  request.placement.bestFitMinSize = 12;
  const auto fitted = Layout(request);
  EXPECT_TRUE(fitted.fits);
  EXPECT_LT(fitted.fontSize, 64);
  EXPECT_GE(fitted.fontSize, 12);

  request.placement.bestFitMinSize = 60;  // cannot fit that large: stops at the minimum
  const auto floor = Layout(request);
  EXPECT_EQ(floor.fontSize, 60);
  EXPECT_FALSE(floor.fits);

  request.scale = 0.5f;  // the same canvas size on a half-size screen
  request.placement.bestFit = false;
  // The font size is still 64 in canvas units, and the scale turns it into 64 * 0.5 = 32 pixels.
  EXPECT_EQ(Layout(request).pixelSize, 32);
}

TEST(FontFilesTest, AMissingFontIsAClearError) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(platform::FindFontFiles(folder.Path(), &error));
  EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos) << error;

  const auto notAFont = folder.Path() / "DejaVuSans.ttf";
  std::FILE* file = std::fopen(notAFont.c_str(), "wb");
  std::fputs("not a font", file);
  std::fclose(file);
  // Cleared so that the next check sees only the message from Open.
  error.clear();
  EXPECT_EQ(platform::TextEngine::Open({notAFont, notAFont}, &error), nullptr);
  EXPECT_NE(error.find("cannot load font"), std::string::npos) << error;
}

}  // namespace
}  // namespace touchline::testing
