#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace touchline::server {

enum class Weight { Regular, Bold };

// How a line of text is set: the face, the em size in pixels and extra space after each
// letter, in ems (word marks are spaced out).
struct TextStyle {
  Weight weight = Weight::Bold;
  double size = 36;
  double tracking = 0;
};

// Lines of text as SVG path outlines of DejaVu Sans and its bold face, shaped with HarfBuzz from
// the font files themselves. A picture's words are then shapes like the rest of it: no font
// matching, hinting or anti-aliasing setting of the machine can change a pixel between runs.
// Loaded once per process; every member is safe to call from several threads at once.
class TextOutlines {
 public:
  static const TextOutlines& Get();
  ~TextOutlines();
  TextOutlines(const TextOutlines&) = delete;
  TextOutlines& operator=(const TextOutlines&) = delete;

  // False when the fonts are missing: texts are then left out of the pictures.
  bool Available() const;
  // Why they are missing.
  const std::string& Problem() const { return problem; }

  // How far the line advances, in pixels.
  double Width(std::string_view text, const TextStyle& style) const;
  // Path data of the line with the left end of its baseline at (x, y), y growing downwards.
  std::string Outline(std::string_view text, const TextStyle& style, double x, double y) const;
  // The height of a capital above the baseline, in pixels at the style's size.
  double CapHeight(const TextStyle& style) const;

 private:
  struct Face;
  TextOutlines();
  const Face& FaceOf(Weight weight) const;

  std::unique_ptr<Face> regular;
  std::unique_ptr<Face> bold;
  std::string problem;
};

}  // namespace touchline::server
