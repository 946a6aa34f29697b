#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture2D.h"
#include "server/TextOutlines.h"

namespace touchline::server {

// A drawn picture, as the catalogue keeps it until it is encoded.
using Picture = std::shared_ptr<platform::Texture2D>;

// How a shape is filled and outlined: colours as "#RRGGBB" or a gradient's "url(#id)".
struct Paint {
  std::string fill = "none";
  std::string stroke;  // no outline when empty
  double strokeWidth = 0;
  double opacity = 1;
};
Paint Fill(std::string_view colour, double opacity = 1);
Paint Stroke(std::string_view colour, double width, double opacity = 1);

// The outline of a shape, command by command, in the picture's pixels.
class PathData {
 public:
  PathData& MoveTo(double x, double y);
  PathData& LineTo(double x, double y);
  PathData& CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  PathData& QuadTo(double cx, double cy, double x, double y);
  PathData& ArcTo(double rx, double ry, bool large, bool clockwise, double x, double y);
  PathData& Close();
  const std::string& Text() const { return text; }

 private:
  PathData& Points(char command, std::initializer_list<double> values);
  std::string text;
};

enum class Anchor { Start, Middle, End };

struct GradientStop {
  double offset;  // 0 to 1
  std::string_view colour;
  double opacity = 1;
};

// A picture written as an SVG document and drawn by librsvg, anti-aliased. Its texts are
// outlines (TextOutlines), so the same drawing gives the same pixels on every run.
class SvgDrawing {
 public:
  SvgDrawing(int width, int height);

  int Width() const { return width; }
  int Height() const { return height; }

  void Rect(double x, double y, double w, double h, double radius, const Paint& paint);
  void Circle(double cx, double cy, double r, const Paint& paint);
  void Ellipse(double cx, double cy, double rx, double ry, const Paint& paint);
  void Path(const PathData& path, const Paint& paint);
  void Path(std::string_view data, const Paint& paint);

  // A line of text with its baseline at y, its start, middle or end at x.
  void Text(std::string_view text, const TextStyle& style, double x, double y, Anchor anchor,
            const Paint& paint);
  // A line whose capitals are centred on (cx, cy).
  void CentredText(std::string_view text, const TextStyle& style, double cx, double cy,
                   const Paint& paint);
  // The same, shrunk where it would be wider than `room`.
  void FittedText(std::string_view text, const TextStyle& style, double cx, double cy, double room,
                  const Paint& paint) {
    CentredText(text, Fitted(text, style, room), cx, cy, paint);
  }
  // The style at the size that fits the text into `width`, never larger than given.
  static TextStyle Fitted(std::string_view text, TextStyle style, double width);

  // Gradients in the picture's pixels; each returns the paint that refers to it.
  std::string LinearGradient(double x1, double y1, double x2, double y2,
                             std::initializer_list<GradientStop> stops);
  std::string RadialGradient(double cx, double cy, double r,
                             std::initializer_list<GradientStop> stops);
  // A clip path of the shape, as the value of a group's clip-path.
  std::string ClipPath(const PathData& shape);

  // Everything drawn until the matching EndGroup is moved, turned or clipped together:
  // attributes such as transform="rotate(30 64 64)" or clip-path="url(#clip1)".
  void BeginGroup(std::string_view attributes);
  void EndGroup();

  // The picture; throws std::logic_error when librsvg refuses the document (a fault in the
  // drawing's own code).
  Picture Render() const;

 private:
  std::string Document() const;
  void Element(std::string_view name, std::string attributes, const Paint& paint);
  std::string NextId(std::string_view kind);

  int width;
  int height;
  int ids = 0;
  std::string definitions;
  std::string body;
};

}  // namespace touchline::server
