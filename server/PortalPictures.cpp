/*
 * Draws two full-screen onboarding images, each into a fresh texture through a Painter, with sizes
 * and positions worked out from width and height by integer division. DrawLines returns the y
 * below its text, and that value places what follows; the splash's last caption instead sits at a
 * fixed share of the height. Later shapes cover earlier ones, so the order is background, then
 * frame or card, then what lies on it. Nothing is kept between calls.
 */
#include "server/PortalPictures.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/Painter.h"

namespace touchline::server {
namespace {

constexpr Color32 Navy{0x0B, 0x1F, 0x3A, 0xff};
constexpr Color32 Panel{0x13, 0x2C, 0x52, 0xff};
constexpr Color32 Gold{0xF2, 0xB7, 0x05, 0xff};
constexpr Color32 White{0xff, 0xff, 0xff, 0xff};
constexpr Color32 SkyTop{0x10, 0x3a, 0x8a, 0xff};
constexpr Color32 SkyLow{0x9c, 0xd0, 0xf5, 0xff};
constexpr Color32 Pitch{0x2b, 0x7a, 0x3d, 0xff};

// Lines of text centred on centerX, the first line's top at y, each as large as fits `width`
// up to `maxScale`; all lines share the smallest of those scales. Returns the y below them.
int DrawLines(Painter& painter, std::initializer_list<std::string_view> lines, int centerX, int y,
              int width, int maxScale, Color32 colour) {
  int scale = maxScale;
  // Fitting needs a pass of its own before drawing, because a long later line can shrink the
  // earlier ones too.
  for (std::string_view line : lines)
    scale = std::min(scale, Painter::FitScale(line, width, maxScale));
  const int lineHeight = 10 * scale;
  for (std::string_view line : lines) {
    painter.DrawText(line, centerX, y, scale, colour);
    y += lineHeight;
  }
  return y;
}

// An arched door seen from the front: a gold frame around a view of sky and pitch.
void DrawDoor(Painter& painter, int centerX, int top, int width, int height) {
  const int frame = std::max(4, width / 14);
  const int radius = width / 2;
  const int archBottom = top + radius;
  painter.FillCircle(centerX, archBottom, radius, Gold);
  painter.FillRect(centerX - radius, archBottom, width, height - radius, Gold);
  // With width 432 and height 691 the frame is 30, the radius 216 and the inner radius 186; the
  // arch ends at top + 216, the opening at top + 661, and the horizon lies between them at top +
  // 438.
  const int inner = radius - frame;
  const int bottom = top + height - frame;
  const int horizon = archBottom + (bottom - archBottom) / 2;
  // The upper half of this circle fills the arch, and the rows below paint over the lower half.
  // Row 0 is pure SkyTop, so the gradient meets the arch without an edge.
  painter.FillCircle(centerX, archBottom, inner, SkyTop);
  // The gradient of the painter spans whole rows; the door's sky spans only the opening.
  const int rows = std::max(1, horizon - archBottom);
  for (int row = 0; row < rows; ++row) {
    const auto mix = [&](std::uint8_t a, std::uint8_t b) {
      // Multiplying before dividing keeps the integer steps fine: with 222 rows, red at row 111 is
      // 16 + 140 * 111 / 222 = 86.
      return static_cast<std::uint8_t>(a + (b - a) * row / rows);
    };
    painter.FillRect(
        centerX - inner, archBottom + row, 2 * inner, 1,
        Color32{mix(SkyTop.r, SkyLow.r), mix(SkyTop.g, SkyLow.g), mix(SkyTop.b, SkyLow.b), 0xff});
  }
  painter.FillRect(centerX - inner, horizon, 2 * inner, bottom - horizon, Pitch);
}

}  // namespace

platform::Texture2D PortalSplash(int width, int height) {
  platform::Texture2D texture(width, height);
  Painter painter(texture);
  painter.VerticalGradient(0, height, Navy, Panel);
  const int margin = width / 12;
  int y = height / 6;
  y = DrawLines(painter, {"WELCOME TO"}, width / 2, y, width - 2 * margin, width / 60, White);
  y = DrawLines(painter, {"THE PORTAL"}, width / 2, y + height / 80, width - 2 * margin, width / 30,
                Gold);
  // The door's size follows the width alone and the caption's place the height alone, so a change
  // of proportions must keep them apart. At 1080 x 1920 the door is 432 x 691 and the caption
  // starts at 1560.
  const int doorWidth = width * 2 / 5;
  DrawDoor(painter, width / 2, y + height / 20, doorWidth, doorWidth * 8 / 5);
  DrawLines(painter, {"STEP INTO THE STADIUM"}, width / 2, height * 13 / 16, width - 2 * margin,
            width / 90, White);
  return texture;
}

platform::Texture2D PortalInstructions(int width, int height) {
  platform::Texture2D texture(width, height);
  Painter painter(texture);
  painter.Fill(Navy);
  const int margin = width / 12;
  const int textWidth = width - 2 * margin;
  int y = height / 8;
  y = DrawLines(painter, {"HOW IT WORKS"}, width / 2, y, textWidth, width / 40, Gold);

  struct Step {
    const char* number;
    std::initializer_list<std::string_view> lines;
  };
  const Step steps[] = {{"1", {"POINT YOUR PHONE", "AT THE FLOOR"}},
                        {"2", {"TAP TO OPEN", "THE PORTAL"}},
                        {"3", {"WALK THROUGH", "AND LOOK AROUND"}}};
  const int cardHeight = height * 5 / 32;
  const int gap = height / 40;
  const int badge = cardHeight / 4;
  const int textLeft = margin + cardHeight;
  // At 1080 x 1920 the card is 300 high and text starts at 390, which leaves 555 up to half a
  // margin inside the card's right edge.
  const int available = margin + textWidth - textLeft - margin / 2;
  // One text size for every step, the largest at which each line fits.
  int scale = std::max(1, width / 120);
  for (const Step& step : steps) {
    for (std::string_view line : step.lines) {
      // The scale so far is passed as the limit, so it can only shrink.
      scale = std::min(scale, Painter::FitScale(line, available, scale));
    }
  }
  y += gap * 2;
  for (const Step& step : steps) {
    painter.FillRect(margin, y, textWidth, cardHeight, Panel);
    const int badgeX = margin + cardHeight / 2;
    painter.FillCircle(badgeX, y + cardHeight / 2, badge, Gold);
    const int numberScale = std::max(1, badge / 5);
    painter.DrawText(step.number, badgeX, y + cardHeight / 2 - 7 * numberScale / 2, numberScale,
                     Navy);
    // A line takes 10 units, 3 of them the gap, which the last line doesn't need: two lines at
    // scale 9 are 153 high.
    const int linesHeight = static_cast<int>(step.lines.size()) * 10 * scale - 3 * scale;
    DrawLines(painter, step.lines, textLeft + available / 2, y + (cardHeight - linesHeight) / 2,
              available, scale, White);
    y += cardHeight + gap;
  }
  return texture;
}

}  // namespace touchline::server
