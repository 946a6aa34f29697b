/*
 * Draws rectangles, circles, gradients and bitmap text into a texture's pixels. The other shapes
 * are all broken down into FillRect calls, and FillRect alone clips to the texture and writes
 * memory, so callers may pass coordinates beyond the edges. Pixels are replaced, alpha included,
 * not blended, so later calls cover earlier ones.
 */
#include "server/Painter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "server/BitmapFont.h"

namespace touchline::server {
namespace {

// The difference is taken as int, so falling values work too: from 200 to 100, step 1 of 4 gives
// 175. At least one step is assumed, so a gradient one row high does not divide by zero.
std::uint8_t Mix(std::uint8_t from, std::uint8_t to, int step, int steps) {
  return static_cast<std::uint8_t>(from + (to - from) * step / std::max(steps, 1));
}

}  // namespace

// Rows are written as runs of pixels: a picture is drawn on its first request, while the
// client waits.
void Painter::FillRect(int x, int y, int width, int height, Color32 color) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + width, texture.Width());
  const int bottom = std::min(y + height, texture.Height());
  // Also catches zero and negative sizes, and rectangles wholly outside the texture.
  if (left >= right || top >= bottom) return;
  const std::uint8_t pixel[4] = {color.r, color.g, color.b, color.a};
  std::span<std::uint8_t> pixels = texture.Pixels();
  const auto stride = static_cast<std::size_t>(texture.Width()) * 4;
  for (int row = top; row < bottom; ++row) {
    std::uint8_t* at =
        pixels.data() + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(left) * 4;
    for (int column = left; column < right; ++column, at += 4) std::memcpy(at, pixel, 4);
  }
}

void Painter::FillCircle(int centerX, int centerY, int radius, Color32 color) {
  // Each row's run: the widest half-width whose square fits beside dy's.
  int halfWidth = 0;
  // halfWidth carries over from row to row, growing up to the centre and shrinking after it, so no
  // square root is needed. With radius 5, dy -4 leaves room 9 and half-width 3, dy 0 gives 5, and
  // dy 4 is back at 3.
  for (int dy = -radius; dy <= radius; ++dy) {
    const int room = radius * radius - dy * dy;
    if (dy <= 0) {
      while ((halfWidth + 1) * (halfWidth + 1) <= room) ++halfWidth;
    } else {
      while (halfWidth * halfWidth > room) --halfWidth;
    }
    FillRect(centerX - halfWidth, centerY + dy, 2 * halfWidth + 1, 1, color);
  }
}

void Painter::VerticalGradient(int y, int height, Color32 top, Color32 bottom) {
  for (int row = 0; row < height; ++row) {
    // Dividing by height - 1 makes the last row exactly the bottom colour: with 5 rows, row 4 is
    // step 4 of 4.
    Color32 color{Mix(top.r, bottom.r, row, height - 1), Mix(top.g, bottom.g, row, height - 1),
                  Mix(top.b, bottom.b, row, height - 1), Mix(top.a, bottom.a, row, height - 1)};
    FillRect(0, y + row, texture.Width(), 1, color);
  }
}

int Painter::TextWidth(std::string_view text, int scale) {
  if (text.empty()) return 0;
  // Each character takes its glyph plus one blank column; the blank after the last is taken off
  // again so that centring comes out even.
  return static_cast<int>(text.size()) * (BitmapFont::GlyphWidth + 1) * scale - scale;
}

// Stops at scale 1 even if the text is still too wide; the overhang is then clipped when drawn.
int Painter::FitScale(std::string_view text, int width, int maxScale) {
  int scale = maxScale;
  while (scale > 1 && TextWidth(text, scale) > width) --scale;
  return scale;
}

void Painter::DrawText(std::string_view text, int centerX, int y, int scale, Color32 color) {
  int x = centerX - TextWidth(text, scale) / 2;
  for (char c : text) {
    const BitmapFont::Glyph& glyph = BitmapFont::Find(c);
    for (int row = 0; row < BitmapFont::GlyphHeight; ++row) {
      for (int column = 0; column < BitmapFont::GlyphWidth; ++column) {
        // The leftmost column is the highest of the glyph's GlyphWidth bits.
        if ((glyph[static_cast<std::size_t>(row)] >> (BitmapFont::GlyphWidth - 1 - column)) & 1) {
          FillRect(x + column * scale, y + row * scale, scale, scale, color);
        }
      }
    }
    x += (BitmapFont::GlyphWidth + 1) * scale;
  }
}

}  // namespace touchline::server
