#pragma once

#include <string_view>

#include "platform/render/Texture2D.h"

namespace touchline::server {

using platform::Color32;

// The few drawing operations the generated pictures need, on one texture.
class Painter {
 public:
  explicit Painter(platform::Texture2D& texture) : texture(texture) {}

  void Fill(Color32 color) { FillRect(0, 0, texture.Width(), texture.Height(), color); }
  void FillRect(int x, int y, int width, int height, Color32 color);
  void FillCircle(int centerX, int centerY, int radius, Color32 color);
  // Blends from `top` to `bottom` over the rows from y to y + height.
  void VerticalGradient(int y, int height, Color32 top, Color32 bottom);

  static int TextWidth(std::string_view text, int scale);
  // Centred on centerX, top edge at y, each font pixel drawn as a scale x scale block.
  void DrawText(std::string_view text, int centerX, int y, int scale, Color32 color);
  // The largest scale up to maxScale at which the text fits into width.
  static int FitScale(std::string_view text, int width, int maxScale);

 private:
  platform::Texture2D& texture;
};

}  // namespace touchline::server
