/*
 * Turns lines of text into SVG path data and measures them, with HarfBuzz shaping the glyphs. The
 * shared instance loads a regular and a bold face once, on first use, and is only read after that.
 * Measuring and outlining each shape the line anew and scale from font units to pixels by the same
 * factor, which is why a measured width fits the outline drawn. Without fonts, widths are 0 and
 * outlines empty, while the capital height is still estimated.
 */
#include "server/TextOutlines.h"

#include <hb-ot.h>
#include <hb.h>

#include "platform/render/FontFiles.h"
#include "server/SvgNumber.h"

namespace touchline::server {

// One face: immutable once made, which is what lets HarfBuzz shape and draw with it from
// several threads at once.
struct TextOutlines::Face {
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;
  double unitsPerEm = 1;
  double capHeight = 0;  // in font units

  explicit Face(const std::filesystem::path& file) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    // Leaves face null, which Loaded reports. A file that can be read but is no font gives a face
    // without glyphs instead, hence the glyph count in that test.
    if (blob == nullptr) return;
    face = hb_face_create(blob, 0);
    // Gives up only this reference; the face holds its own to the file's data.
    hb_blob_destroy(blob);
    unitsPerEm = hb_face_get_upem(face);
    font = hb_font_create(face);
    // Positions and outlines in font units; each line scales them itself.
    hb_font_set_scale(font, static_cast<int>(unitsPerEm), static_cast<int>(unitsPerEm));
    hb_position_t cap = 0;
    // A font that doesn't state its capital height gets 0.73 of the em, the same share CapHeight
    // uses when no face is loaded.
    capHeight = hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap)
                    ? cap
                    : unitsPerEm * 0.73;
    // Has to come last: HarfBuzz ignores changes, such as a new scale, to an immutable font.
    hb_font_make_immutable(font);
  }
  ~Face() {
    hb_font_destroy(font);
    hb_face_destroy(face);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  bool Loaded() const { return face != nullptr && hb_face_get_glyph_count(face) > 0; }
};

namespace {

// Writes a glyph's outline as path data in pixels, offset to the pen position; font units have
// y growing upwards, the picture downwards.
struct PathWriter {
  std::string* out;
  double scale;
  double x;
  double y;

  // At a scale of 0.01 and an origin of (10, 50), the font point (500, 1000) becomes "15 40": y is
  // subtracted to turn the glyph upright. No space is written around the pair, so callers put one
  // between two points.
  void Point(float fx, float fy) const {
    *out += SvgNumber(x + fx * scale);
    *out += ' ';
    *out += SvgNumber(y - fy * scale);
  }
};

// The data pointer is the one given to hb_font_get_glyph_shape, so whoever passes these callbacks
// must pass a PathWriter with them.
PathWriter& Writer(void* data) {
  return *static_cast<PathWriter*>(data);
}

void MoveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  *Writer(data).out += 'M';
  Writer(data).Point(x, y);
}
void LineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  *Writer(data).out += 'L';
  Writer(data).Point(x, y);
}
void QuadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x,
                 float y, void*) {
  *Writer(data).out += 'Q';
  Writer(data).Point(cx, cy);
  *Writer(data).out += ' ';
  Writer(data).Point(x, y);
}
void CubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x,
             float c2y, float x, float y, void*) {
  *Writer(data).out += 'C';
  Writer(data).Point(c1x, c1y);
  *Writer(data).out += ' ';
  Writer(data).Point(c2x, c2y);
  *Writer(data).out += ' ';
  Writer(data).Point(x, y);
}
void ClosePath(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) {
  *Writer(data).out += 'Z';
}

hb_draw_funcs_t* PathFunctions() {
  // Built once, even if several threads arrive together, and kept until the process ends. Being
  // immutable, it can be shared by all of them.
  static hb_draw_funcs_t* const functions = [] {
    hb_draw_funcs_t* made = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(made, MoveTo, nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(made, LineTo, nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(made, QuadraticTo, nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(made, CubicTo, nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(made, ClosePath, nullptr, nullptr);
    hb_draw_funcs_make_immutable(made);
    return made;
  }();
  return functions;
}

// A shaped line: glyphs with their advances, in font units.
class ShapedLine {
 public:
  ShapedLine(hb_font_t* font, std::string_view text) : buffer(hb_buffer_create()) {
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    // Shaping needs a script and a direction, which are derived from the text, so this has to
    // stand between adding the text and shaping it.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    // Read after shaping, when the codepoint field holds a glyph index rather than a character.
    // Both arrays belong to the buffer and last as long as it does, which is why the class can't
    // be copied. The count may differ from the number of characters, for instance with ligatures.
    glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    positions = hb_buffer_get_glyph_positions(buffer, nullptr);
  }
  ~ShapedLine() { hb_buffer_destroy(buffer); }
  ShapedLine(const ShapedLine&) = delete;
  ShapedLine& operator=(const ShapedLine&) = delete;

  unsigned Count() const { return count; }
  const hb_glyph_info_t& Glyph(unsigned i) const { return glyphs[i]; }
  const hb_glyph_position_t& Position(unsigned i) const { return positions[i]; }

 private:
  hb_buffer_t* buffer;
  unsigned count = 0;
  hb_glyph_info_t* glyphs = nullptr;
  hb_glyph_position_t* positions = nullptr;
};

}  // namespace

const TextOutlines& TextOutlines::Get() {
  static const TextOutlines outlines;
  return outlines;
}

TextOutlines::TextOutlines() {
  // The package's own files first: what fontconfig picks may change with the environment.
  std::string missing;
  auto files = platform::FindFontFiles(platform::DejaVuPackageFolder, &missing);
  if (!files) files = platform::FindFontFiles("", &missing);
  if (!files) {
    problem = missing;
    return;
  }
  regular = std::make_unique<Face>(files->regular);
  bold = std::make_unique<Face>(files->bold);
  // Both faces are kept or neither, so Available can look at the regular one alone and FaceOf can
  // dereference either.
  if (!regular->Loaded() || !bold->Loaded()) {
    problem = "cannot read " + files->regular.string() + " or " + files->bold.string();
    regular.reset();
    bold.reset();
  }
}

// Defined here because destroying the faces needs the complete Face type.
TextOutlines::~TextOutlines() = default;

bool TextOutlines::Available() const {
  return regular != nullptr;
}

// Call only when Available() is true; otherwise the pointers are null.
const TextOutlines::Face& TextOutlines::FaceOf(Weight weight) const {
  return weight == Weight::Bold ? *bold : *regular;
}

// Tracking is a fraction of the size. Three glyphs of 1000 units each, with 2000 units per em,
// size 20 and tracking 0.1, measure 3 × 10 + 2 × 2 = 34 pixels.
double TextOutlines::Width(std::string_view text, const TextStyle& style) const {
  if (!Available() || text.empty()) return 0;
  const Face& face = FaceOf(style.weight);
  const ShapedLine line(face.font, text);
  double units = 0;
  for (unsigned i = 0; i < line.Count(); ++i) units += line.Position(i).x_advance;
  const double scale = style.size / face.unitsPerEm;
  // No spacing after the last letter, so that a spaced line still centres.
  return units * scale + style.tracking * style.size * (line.Count() > 0 ? line.Count() - 1 : 0);
}

std::string TextOutlines::Outline(std::string_view text, const TextStyle& style, double x,
                                  double y) const {
  std::string path;
  if (!Available() || text.empty()) return path;
  const Face& face = FaceOf(style.weight);
  const ShapedLine line(face.font, text);
  const double scale = style.size / face.unitsPerEm;
  double pen = x;
  for (unsigned i = 0; i < line.Count(); ++i) {
    const hb_glyph_position_t& at = line.Position(i);
    // The offsets move this glyph alone, as for an accent, and leave the pen where it is. The y
    // offset points upwards and is subtracted for that reason.
    PathWriter writer{&path, scale, pen + at.x_offset * scale, y - at.y_offset * scale};
    hb_font_get_glyph_shape(face.font, line.Glyph(i).codepoint, PathFunctions(), &writer);
    // Tracking is added after the last glyph too, where nothing more is drawn. Glyphs of 10 pixels
    // with 2 of tracking start at x, x + 12 and x + 24.
    pen += at.x_advance * scale + style.tracking * style.size;
  }
  return path;
}

// Depends on the face and size, not on the text, so lines of one style share a baseline when
// centred at the same height. 1400 of 2000 units at size 20 give 14 pixels.
double TextOutlines::CapHeight(const TextStyle& style) const {
  if (!Available()) return style.size * 0.73;
  const Face& face = FaceOf(style.weight);
  return face.capHeight / face.unitsPerEm * style.size;
}

}  // namespace touchline::server
