/*
 * Turns UTF-8 text into placed glyphs and rasterizes those glyphs into an atlas on demand. Layout
 * tries a font size, shapes each paragraph with HarfBuzz, breaks it into lines and places them in
 * the rect, and with best fit repeats all of this at smaller sizes. The caller then passes the
 * resulting glyph ids and pixel size to Glyph. Both paths share the two faces, whose current size
 * changes from call to call, so they go through Use first.
 */
#include "platform/render/TextEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace touchline::platform {

namespace {

// Packs the fields into separate bits: bold in bit 63, the size in bits 32 to 46, the glyph below.
// Regular glyph 5 at 16 pixels becomes 0x0000001000000005.
std::uint64_t GlyphKey(bool bold, int pixelSize, std::uint32_t glyph) {
  return (static_cast<std::uint64_t>(bold) << 63) |
         (static_cast<std::uint64_t>(pixelSize & 0x7fff) << 32) | glyph;
}

struct Face {
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  int pixelSize = 0;
};

// One shaped glyph of a paragraph, before it is placed on a line.
struct Shaped {
  std::uint32_t glyph;
  float advance;
  float offsetX, offsetY;
  bool space;
};

struct Line {
  std::size_t begin, end;  // into the shaped glyphs
  float width;
};

}  // namespace

// Holds the FreeType and HarfBuzz objects, plus scratch vectors that keep their storage between
// layouts.
struct TextEngine::Impl {
  FT_Library library = nullptr;
  Face faces[2];
  hb_buffer_t* buffer = nullptr;
  GlyphAtlas atlas;
  std::vector<Shaped> shaped;
  std::vector<Line> lines;

  // Order matters: each HarfBuzz font refers to its face, and closing the library destroys the
  // faces still open in it. The null checks cover an Open that stopped halfway.
  ~Impl() {
    for (Face& f : faces) {
      if (f.font) hb_font_destroy(f.font);
      if (f.face) FT_Done_Face(f.face);
    }
    if (buffer) hb_buffer_destroy(buffer);
    if (library) FT_Done_FreeType(library);
  }

  // Switches a face to the wanted size only when it differs from the last one. HarfBuzz must be
  // told of the change, or it would go on shaping with the old scale.
  Face& Use(bool bold, int pixelSize) {
    Face& f = faces[bold ? 1 : 0];
    if (f.pixelSize != pixelSize) {
      FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize));
      hb_ft_font_changed(f.font);
      f.pixelSize = pixelSize;
    }
    return f;
  }

  // Shapes `text` (no line breaks inside) and appends its glyphs.
  void Shape(Face& f, std::string_view text) {
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    // Direction, script and language are guessed from the buffer's content, so the text has to be
    // in it already.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(f.font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
      // The cluster is a byte offset into the text, which leads from a glyph back to its
      // character: in "a b" the glyph with cluster 1 is the space.
      const char c = info[i].cluster < text.size() ? text[info[i].cluster] : 'x';
      // Positions come in 1/64 pixel, so an advance of 640 is 10 pixels.
      shaped.push_back({info[i].codepoint, static_cast<float>(position[i].x_advance) / 64.0f,
                        static_cast<float>(position[i].x_offset) / 64.0f,
                        static_cast<float>(position[i].y_offset) / 64.0f, c == ' ' || c == '\t'});
    }
  }

  static float Width(const std::vector<Shaped>& glyphs, std::size_t begin, std::size_t end) {
    while (end > begin && glyphs[end - 1].space) --end;  // trailing spaces take no room
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) width += glyphs[i].advance;
    return width;
  }

  // Greedy breaking at spaces; a word wider than the line breaks between its glyphs.
  void BreakParagraph(std::size_t begin, std::size_t end, float maxWidth, bool wrap) {
    std::size_t start = begin;
    while (true) {
      float x = 0;
      std::size_t lastSpace = end;
      std::size_t i = start;
      for (; i < end; ++i) {
        const Shaped& g = shaped[i];
        // Spaces may run past the edge without forcing a break, as Width leaves them out at the
        // end of a line.
        if (g.space) {
          lastSpace = i;
        } else if (wrap && i > start && x + g.advance > maxWidth + 0.01f) {
          break;
        }
        x += g.advance;
      }
      if (i >= end) {
        lines.push_back({start, end, Width(shaped, start, end)});
        return;
      }
      std::size_t lineEnd = i, next = i;
      // Goes back to the last space if there is one after the line's start; otherwise the break
      // stays before the glyph that did not fit.
      if (lastSpace != end && lastSpace > start) {
        lineEnd = lastSpace;
        next = lastSpace + 1;
      }
      lines.push_back({start, lineEnd, Width(shaped, start, lineEnd)});
      while (next < end && shaped[next].space) ++next;
      start = next;
      // Only spaces were left, so no empty line follows.
      if (start >= end) return;
    }
  }

  // Lays out at one pixel size; true when it fits the rect.
  bool LayoutAt(const TextRequest& request, int pixelSize, TextLayout& out) {
    Face& f = Use(request.bold, pixelSize);
    shaped.clear();
    lines.clear();
    std::string_view rest = request.text;
    while (true) {
      // Text "a\n" makes two paragraphs, the second one empty. Without a newline, substr takes the
      // whole rest.
      const std::size_t newline = rest.find('\n');
      const std::size_t begin = shaped.size();
      Shape(f, rest.substr(0, newline));
      BreakParagraph(begin, shaped.size(), request.width, request.placement.wrap);
      if (newline == std::string_view::npos) break;
      rest.remove_prefix(newline + 1);
    }

    const float ascender = static_cast<float>(f.face->size->metrics.ascender) / 64.0f;
    // FreeType gives the descender as negative below the baseline; it is flipped to add up as a
    // height.
    const float descender = -static_cast<float>(f.face->size->metrics.descender) / 64.0f;
    const float lineHeight =
        std::round(static_cast<float>(pixelSize) * request.placement.lineSpacing);
    const float contentHeight =
        static_cast<float>(lines.size() - 1) * lineHeight + ascender + descender;
    // The y axis points up, so top is the upper edge of the text block. For height 100 and content
    // 40, Middle gives 70, leaving 30 above and 30 below.
    float top = request.height;
    if (request.placement.vertical == VerticalAlignment::Middle) {
      top = (request.height + contentHeight) / 2;
    } else if (request.placement.vertical == VerticalAlignment::Bottom) {
      top = contentHeight;
    }

    out.glyphs.clear();
    float widest = 0;
    // Baselines and line starts are rounded to whole pixels; the glyphs within a line keep their
    // fractional advances.
    float baseline = std::round(top - ascender);
    for (const Line& line : lines) {
      widest = std::max(widest, line.width);
      float x = 0;
      if (request.placement.horizontal == HorizontalAlignment::Center) {
        x = (request.width - line.width) / 2;
      } else if (request.placement.horizontal == HorizontalAlignment::Right) {
        x = request.width - line.width;
      }
      x = std::round(x);
      for (std::size_t i = line.begin; i < line.end; ++i) {
        const Shaped& g = shaped[i];
        // Spaces yield no glyph but still move the pen.
        if (!g.space) out.glyphs.push_back({g.glyph, x + g.offsetX, baseline + g.offsetY});
        x += g.advance;
      }
      baseline -= lineHeight;
    }
    out.bold = request.bold;
    out.pixelSize = pixelSize;
    out.lines = static_cast<int>(lines.size());
    out.contentWidth = widest;
    out.contentHeight = contentHeight;
    // Half a pixel of slack keeps rounding from rejecting text that fits exactly.
    out.fits = widest <= request.width + 0.5f && contentHeight <= request.height + 0.5f;
    return out.fits;
  }
};

TextEngine::TextEngine(std::unique_ptr<Impl> made) : impl(std::move(made)) {}
TextEngine::~TextEngine() = default;

// On failure the local Impl goes out of scope and frees what was already opened.
std::unique_ptr<TextEngine> TextEngine::Open(const FontFiles& files, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) {
    *error = "FreeType did not start";
    return nullptr;
  }
  const std::filesystem::path* paths[2] = {&files.regular, &files.bold};
  for (int i = 0; i < 2; ++i) {
    Face& f = impl->faces[i];
    if (FT_New_Face(impl->library, paths[i]->c_str(), 0, &f.face) != 0 || !FT_IS_SCALABLE(f.face)) {
      // A face that loaded but is not scalable is freed here and nulled, so that the Impl
      // destructor does not free it again.
      if (f.face) FT_Done_Face(f.face);
      f.face = nullptr;
      *error = "cannot load font " + paths[i]->string();
      return nullptr;
    }
    // The size is set before HarfBuzz wraps the face, and the recorded value must match it for Use
    // to notice later changes.
    FT_Set_Pixel_Sizes(f.face, 0, 16);
    f.pixelSize = 16;
    f.font = hb_ft_font_create_referenced(f.face);
  }
  impl->buffer = hb_buffer_create();
  impl->shaped.reserve(256);
  impl->lines.reserve(16);
  return std::unique_ptr<TextEngine>(new TextEngine(std::move(impl)));
}

// Steps the size down in canvas units, not pixels, until the text fits or the minimum is reached.
// LayoutAt comes first in the condition, so `out` is filled even without best fit; if nothing
// fits, it keeps the last attempt with fits false.
void TextEngine::Layout(const TextRequest& request, TextLayout& out) {
  const float scale = request.scale > 0 ? request.scale : 1;
  auto pixels = [scale](int size) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
  };
  int size = std::max(1, request.fontSize);
  // Limiting the minimum to the requested size means best fit never enlarges text.
  const int smallest = std::clamp(request.placement.bestFitMinSize, 1, size);
  while (!impl->LayoutAt(request, pixels(size), out) && request.placement.bestFit &&
         size > smallest) {
    --size;
  }
  out.fontSize = size;
}

// Looks in the atlas first and touches the face only on a miss. The size is in pixels, as in
// TextLayout::pixelSize, not in canvas units.
const GlyphSlot* TextEngine::Glyph(bool bold, int pixelSize, std::uint32_t glyph) {
  const std::uint64_t key = GlyphKey(bold, pixelSize, glyph);
  const GlyphSlot* slot = impl->atlas.Find(key);
  if (slot == nullptr) {
    Face& f = impl->Use(bold, pixelSize);
    if (FT_Load_Glyph(f.face, glyph, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      // A glyph that cannot be loaded or rendered is entered with zero size, and the width check
      // at the end turns that into null.
      slot = impl->atlas.Insert(key, 0, 0, nullptr, 0, 0, 0);
    } else {
      const FT_Bitmap& bitmap = f.face->glyph->bitmap;
      slot = impl->atlas.Insert(key, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                                bitmap.buffer, bitmap.pitch, f.face->glyph->bitmap_left,
                                f.face->glyph->bitmap_top);
    }
  }
  return slot && slot->width > 0 ? slot : nullptr;
}

GlyphAtlas& TextEngine::Atlas() {
  return impl->atlas;
}

}  // namespace touchline::platform
