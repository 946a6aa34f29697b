#pragma once

#include <array>
#include <cstdint>

namespace touchline::server {

// A 5x7 pixel font for the generated pictures: digits, capitals and a little punctuation.
// Each row's low five bits are its pixels, left to right from bit 4.
class BitmapFont {
 public:
  static constexpr int GlyphWidth = 5;
  static constexpr int GlyphHeight = 7;
  using Glyph = std::array<std::uint8_t, GlyphHeight>;

  // Lower case draws as upper case; unknown characters as '?'.
  static const Glyph& Find(char c);
};

}  // namespace touchline::server
