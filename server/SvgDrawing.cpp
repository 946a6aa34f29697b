/*
 * Builds an SVG document as text and has it rasterized into a picture. Shapes and groups are
 * appended to one string in drawing order, so later ones cover earlier ones; gradients and clip
 * paths go to a second string and are referred to by generated ids. A gradient or clip path is
 * therefore made first, and the reference it returns is passed to the shape or group that uses it.
 * Text becomes ordinary path data through TextOutlines. Rendering joins both strings without using
 * them up, so drawing can go on afterwards.
 */
#include "server/SvgDrawing.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "platform/render/SvgRasterizer.h"
#include "server/SvgNumber.h"

namespace touchline::server {
namespace {

// The leading space lets attributes be joined without separators: x at 12.5 gives ` x="12.5"`.
// SvgNumber keeps two decimals, for opacities and widths as well, so 0.125 is written as 0.13 and
// 0.004 as 0.
std::string Attribute(std::string_view name, double value) {
  return std::string(" ") + std::string(name) + "=\"" + SvgNumber(value) + "\"";
}

// The value is written as given, without escaping, so it must contain no double quote, "<" or "&".
std::string Attribute(std::string_view name, std::string_view value) {
  return std::string(" ") + std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string PaintAttributes(const Paint& paint) {
  // The fill is written even when it is "none", because SVG fills a shape in black when the
  // attribute is absent.
  std::string text = Attribute("fill", paint.fill);
  if (!paint.stroke.empty()) {
    text += Attribute("stroke", paint.stroke) + Attribute("stroke-width", paint.strokeWidth) +
            " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  }
  // Not a group opacity: that would make librsvg draw the shape on a picture of its own first.
  if (paint.opacity < 1) {
    // One opacity serves one side only: the outline if there is one, otherwise the fill.
    // Stroke("#FFFFFF", 2, 0.5) yields stroke-opacity 0.5.
    text += Attribute(paint.stroke.empty() ? "fill-opacity" : "stroke-opacity", paint.opacity);
  }
  return text;
}

std::string Stops(std::initializer_list<GradientStop> stops) {
  std::string text;
  for (const GradientStop& stop : stops) {
    text += "<stop" + Attribute("offset", stop.offset) + Attribute("stop-color", stop.colour);
    if (stop.opacity < 1) text += Attribute("stop-opacity", stop.opacity);
    text += "/>";
  }
  return text;
}

}  // namespace

Paint Fill(std::string_view colour, double opacity) {
  return Paint{std::string(colour), "", 0, opacity};
}

Paint Stroke(std::string_view colour, double width, double opacity) {
  return Paint{"none", std::string(colour), width, opacity};
}

// Numbers are parted by spaces, while a command letter needs none before it: a move and a line
// give "M10 20L30 40". The letters are capitals, so all coordinates are absolute.
PathData& PathData::Points(char command, std::initializer_list<double> values) {
  text += command;
  bool first = true;
  for (double value : values) {
    if (!first) text += ' ';
    text += SvgNumber(value);
    first = false;
  }
  return *this;
}

PathData& PathData::MoveTo(double x, double y) {
  return Points('M', {x, y});
}
PathData& PathData::LineTo(double x, double y) {
  return Points('L', {x, y});
}
PathData& PathData::CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  return Points('C', {c1x, c1y, c2x, c2y, x, y});
}
PathData& PathData::QuadTo(double cx, double cy, double x, double y) {
  return Points('Q', {cx, cy, x, y});
}
PathData& PathData::ArcTo(double rx, double ry, bool large, bool clockwise, double x, double y) {
  // The 0 is the rotation of the ellipse's axis. A sweep flag of 1 runs clockwise on screen
  // because y grows downwards; ArcTo(5, 5, false, true, 10, 0) writes "A5 5 0 0 1 10 0".
  return Points('A', {rx, ry, 0, large ? 1.0 : 0.0, clockwise ? 1.0 : 0.0, x, y});
}
PathData& PathData::Close() {
  text += 'Z';
  return *this;
}

SvgDrawing::SvgDrawing(int width, int height) : width(width), height(height) {}

void SvgDrawing::Element(std::string_view name, std::string attributes, const Paint& paint) {
  body += "<" + std::string(name) + attributes + PaintAttributes(paint) + "/>";
}

void SvgDrawing::Rect(double x, double y, double w, double h, double radius, const Paint& paint) {
  std::string attributes =
      Attribute("x", x) + Attribute("y", y) + Attribute("width", w) + Attribute("height", h);
  if (radius > 0) attributes += Attribute("rx", radius) + Attribute("ry", radius);
  Element("rect", std::move(attributes), paint);
}

void SvgDrawing::Circle(double cx, double cy, double r, const Paint& paint) {
  Element("circle", Attribute("cx", cx) + Attribute("cy", cy) + Attribute("r", r), paint);
}

void SvgDrawing::Ellipse(double cx, double cy, double rx, double ry, const Paint& paint) {
  Element("ellipse",
          Attribute("cx", cx) + Attribute("cy", cy) + Attribute("rx", rx) + Attribute("ry", ry),
          paint);
}

void SvgDrawing::Path(const PathData& path, const Paint& paint) {
  Path(path.Text(), paint);
}

void SvgDrawing::Path(std::string_view data, const Paint& paint) {
  // Text without any outline, such as spaces alone or a line drawn when no font was found, arrives
  // here empty and adds no element.
  if (data.empty()) return;
  Element("path", Attribute("d", data), paint);
}

void SvgDrawing::Text(std::string_view text, const TextStyle& style, double x, double y,
                      Anchor anchor, const Paint& paint) {
  const TextOutlines& outlines = TextOutlines::Get();
  double start = x;
  if (anchor != Anchor::Start) {
    // The outline has fixed coordinates, so the line is measured before it is placed. With an
    // advance of 80 and x at 100, Middle starts at 60 and End at 20.
    const double advance = outlines.Width(text, style);
    start -= anchor == Anchor::Middle ? advance / 2 : advance;
  }
  Path(outlines.Outline(text, style, start, y), paint);
}

void SvgDrawing::CentredText(std::string_view text, const TextStyle& style, double cx, double cy,
                             const Paint& paint) {
  // The baseline lies half a capital's height below the centre: capitals 14 high around cy = 50
  // stand on 57 and reach up to 43. Descenders are not taken into account.
  Text(text, style, cx, cy + TextOutlines::Get().CapHeight(style) / 2, Anchor::Middle, paint);
}

TextStyle SvgDrawing::Fitted(std::string_view text, TextStyle style, double width) {
  const double advance = TextOutlines::Get().Width(text, style);
  // Letters and tracking both grow in proportion to the size, so one step is exact: an advance of
  // 200 at size 20 fits a width of 150 at size 15. The test for advance > 0 avoids a division by
  // zero for empty text and a negative width.
  if (advance > width && advance > 0) style.size *= width / advance;
  return style;
}

// All kinds share one counter, so ids are unique in the document: "gradient1" may be followed by
// "clip2".
std::string SvgDrawing::NextId(std::string_view kind) {
  return std::string(kind) + std::to_string(++ids);
}

std::string SvgDrawing::LinearGradient(double x1, double y1, double x2, double y2,
                                       std::initializer_list<GradientStop> stops) {
  const std::string id = NextId("gradient");
  // With userSpaceOnUse the points are coordinates of the drawing, not fractions of the painted
  // shape's box, so one gradient can run on across several shapes.
  definitions += "<linearGradient" + Attribute("id", id) + " gradientUnits=\"userSpaceOnUse\"" +
                 Attribute("x1", x1) + Attribute("y1", y1) + Attribute("x2", x2) +
                 Attribute("y2", y2) + ">" + Stops(stops) + "</linearGradient>";
  return "url(#" + id + ")";
}

std::string SvgDrawing::RadialGradient(double cx, double cy, double r,
                                       std::initializer_list<GradientStop> stops) {
  const std::string id = NextId("gradient");
  definitions += "<radialGradient" + Attribute("id", id) + " gradientUnits=\"userSpaceOnUse\"" +
                 Attribute("cx", cx) + Attribute("cy", cy) + Attribute("r", r) + ">" +
                 Stops(stops) + "</radialGradient>";
  return "url(#" + id + ")";
}

std::string SvgDrawing::ClipPath(const PathData& shape) {
  const std::string id = NextId("clip");
  definitions +=
      "<clipPath" + Attribute("id", id) + "><path" + Attribute("d", shape.Text()) + "/></clipPath>";
  return "url(#" + id + ")";
}

// Each call needs its EndGroup before Render, or the document is not well-formed XML. The
// attributes are inserted unescaped.
void SvgDrawing::BeginGroup(std::string_view attributes) {
  body += "<g " + std::string(attributes) + ">";
}

void SvgDrawing::EndGroup() {
  body += "</g>";
}

std::string SvgDrawing::Document() const {
  // The viewBox has the same size as the picture, which makes one drawing unit one pixel at the
  // scale of 1 used by Render.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attribute("width", width) +
         Attribute("height", height) + " viewBox=\"0 0 " + std::to_string(width) + " " +
         std::to_string(height) + "\"><defs>" + definitions + "</defs>" + body + "</svg>";
}

Picture SvgDrawing::Render() const {
  const std::string document = Document();
  std::string error;
  // The span only points into the local document string, which therefore has to live until the
  // call returns.
  platform::SvgPicture picture = platform::RasterizeSvg(
      std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()), 1.0f,
      &error);
  if (!picture.texture) throw std::logic_error("a picture's SVG did not render: " + error);
  return std::move(picture.texture);
}

}  // namespace touchline::server
