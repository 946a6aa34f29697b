#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/FontFiles.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/ui/Text.h"

namespace touchline::platform {

// What to lay out: a UTF-8 string in a rect of `width` x `height` pixels, at `fontSize` canvas
// units drawn at `scale` pixels per unit.
struct TextRequest {
  std::string_view text;
  bool bold = false;
  int fontSize = 14;
  float scale = 1;
  float width = 0, height = 0;
  TextPlacement placement;
};

// A glyph at its pen position on the baseline, in pixels from the rect's lower-left corner.
struct PlacedGlyph {
  std::uint32_t glyph = 0;
  float x = 0, y = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  bool bold = false;
  int pixelSize = 0;
  int fontSize = 0;  // after best fit, in canvas units
  int lines = 0;
  float contentWidth = 0, contentHeight = 0;
  bool fits = true;
};

// Text on FreeType and HarfBuzz: shapes and breaks strings into lines inside a rect, and keeps
// the glyphs it rasterizes in an atlas. CPU only; the renderer uploads the atlas.
class TextEngine {
 public:
  // Loads both faces; nothing and an error text when a file is missing or not a font.
  static std::unique_ptr<TextEngine> Open(const FontFiles& files, std::string* error);
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Fills `out` (reusing its storage).
  void Layout(const TextRequest& request, TextLayout& out);
  // Where a glyph of the laid-out size is in the atlas, rasterized on first use; null for a
  // glyph without pixels (a space).
  const GlyphSlot* Glyph(bool bold, int pixelSize, std::uint32_t glyph);
  GlyphAtlas& Atlas();

 private:
  struct Impl;
  explicit TextEngine(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace touchline::platform
