/*
 * Draws the square head-and-shoulders pictures: a player's face, a plain silhouette and a pair for
 * several winners. A player's features are picked from the name through VariantOf, so no picture
 * data is stored per player. The coordinates are written for a 256 unit square centred on x = 128
 * and do not follow PortraitSize. Parts are layered from back to front, from the backdrop over
 * shirt and neck to the head, hair and features.
 */
#include "server/PortraitArt.h"

#include <array>
#include <string_view>

#include "server/ArtPalette.h"
#include "server/SvgDrawing.h"

namespace touchline::server {
namespace {

namespace colour = palette;
using palette::VariantOf;

// The shade is used for the neck and the line of the nose, so that both stand out from the face.
struct SkinTone {
  std::string_view face;
  std::string_view shade;
};
// Tones and hair colours are picked by index, so reordering either table gives existing names a
// different look.
constexpr std::array<SkinTone, 6> SkinTones{{{"#F3CFB3", "#DDAE8C"},
                                             {"#E8B894", "#CF9A74"},
                                             {"#D39A6A", "#B57F52"},
                                             {"#B07548", "#935E36"},
                                             {"#8A5634", "#6F4226"},
                                             {"#5E3A22", "#4A2C18"}}};
constexpr std::array<std::string_view, 6> HairColours{"#1F1A17", "#3A2618", "#6A4325",
                                                      "#B88A4A", "#8E3F1E", "#2B2B2B"};
enum class Hair { Crop, Quiff, Curls, Buzz, Bald, Bun };
// Must equal the number of Hair values. The picked number is cast to Hair, and one beyond the last
// would match no case in DrawHair.
constexpr int HairStyles = 6;

// The backdrop every portrait and silhouette shares: the panel colour, lighter behind the head.
// A linear gradient: a radial one over the whole picture doubles its drawing time.
void Backdrop(SvgDrawing& svg) {
  const double size = svg.Width();
  svg.Rect(0, 0, size, size, 0,
           Fill(svg.LinearGradient(0, 0, 0, size, {{0, colour::Sky}, {1, colour::Panel}})));
}

// Styles that break out of the switch share the solid fill at the end; those that return have
// drawn all they need. The outlines run over the crown from one side to the other and come back
// along the hairline. For Crop the crown peaks at y = 48, above the head's top at 55, and the
// hairline at 72.
void DrawHair(SvgDrawing& svg, Hair style, std::string_view hair) {
  PathData path;
  switch (style) {
    case Hair::Crop:
      path.MoveTo(90, 98)
          .CurveTo(86, 62, 108, 48, 130, 48)
          .CurveTo(154, 48, 172, 64, 167, 98)
          .CurveTo(160, 80, 146, 72, 128, 72)
          .CurveTo(110, 72, 96, 80, 90, 98)
          .Close();
      break;
    case Hair::Quiff:
      path.MoveTo(89, 98)
          .CurveTo(82, 58, 104, 38, 136, 40)
          .CurveTo(162, 42, 176, 62, 168, 98)
          .CurveTo(162, 78, 152, 70, 142, 72)
          .CurveTo(124, 75, 104, 70, 89, 98)
          .Close();
      break;
    case Hair::Curls:
      // This ellipse fills the middle, which the ring of seven curls would otherwise leave open.
      svg.Ellipse(128, 70, 38, 24, Fill(hair));
      for (auto [x, y] : std::array<std::array<double, 2>, 7>{
               {{94, 88}, {99, 69}, {113, 56}, {130, 51}, {146, 56}, {159, 69}, {163, 88}}}) {
        svg.Circle(x, y, 13, Fill(hair));
      }
      return;
    case Hair::Buzz:
      path.MoveTo(92, 92)
          .CurveTo(92, 62, 110, 54, 128, 54)
          .CurveTo(146, 54, 164, 62, 164, 92)
          .CurveTo(156, 76, 144, 70, 128, 70)
          .CurveTo(112, 70, 100, 76, 92, 92)
          .Close();
      // Partly transparent, so that the skin shows through the short hair.
      svg.Path(path, Fill(hair, 0.8));
      return;
    case Hair::Bald:
      return;
    case Hair::Bun:
      // The bun spans y 31 to 57 and the cap below starts at 52, so the two join.
      svg.Circle(128, 44, 13, Fill(hair));
      path.MoveTo(90, 98)
          .CurveTo(88, 64, 106, 52, 128, 52)
          .CurveTo(150, 52, 168, 64, 166, 98)
          .CurveTo(158, 78, 144, 70, 128, 70)
          .CurveTo(112, 70, 98, 78, 90, 98)
          .Close();
      break;
  }
  svg.Path(path, Fill(hair));
}

}  // namespace

Picture PlayerPortrait(const std::string& name, const std::string& number) {
  // Each trait passes its own last number, 1 to 4, along with the same name, so the order of these
  // lines does not matter.
  const SkinTone& skin = SkinTones[VariantOf(name, SkinTones.size(), 1)];
  const std::string_view hair = HairColours[VariantOf(name, HairColours.size(), 2)];
  const auto style = static_cast<Hair>(VariantOf(name, HairStyles, 3));
  // One variant in four has a beard.
  const bool beard = VariantOf(name, 4, 4) == 0;

  SvgDrawing svg(PortraitSize, PortraitSize);
  Backdrop(svg);

  // The shirt: the club's gold with navy trim at the collar and down the sleeves.
  svg.Path(PathData()
               .MoveTo(28, 256)
               .CurveTo(30, 214, 52, 190, 92, 180)
               .LineTo(164, 180)
               .CurveTo(204, 190, 226, 214, 228, 256)
               .Close(),
           Fill(colour::Gold));
  // The side's sign mirrors the stripe about x = 128: it runs from 70 to 48 on one sleeve and from
  // 186 to 208 on the other.
  for (double side : {-1.0, 1.0}) {
    svg.Path(PathData()
                 .MoveTo(128 + side * 58, 188)
                 .CurveTo(128 + side * 72, 204, 128 + side * 78, 228, 128 + side * 80, 256),
             Stroke(colour::Navy, 6));
  }
  // The neck starts at y = 136, above the chin at 149, so the head drawn later covers its upper
  // edge.
  svg.Path(PathData().MoveTo(108, 136).LineTo(148, 136).LineTo(154, 182).LineTo(102, 182).Close(),
           Fill(skin.shade));
  svg.Path(PathData().MoveTo(102, 180).LineTo(128, 204).LineTo(154, 180).Close(), Fill(skin.shade));
  // The collar is stroked after the skin triangle and hides its edges against the shirt.
  svg.Path(PathData().MoveTo(97, 178).LineTo(128, 207).LineTo(159, 178), Stroke(colour::Navy, 7));
  svg.CentredText(number, {Weight::Bold, 40, 0}, 128, 229, Fill(colour::Navy));

  // The head, ears first so that the face overlaps them.
  svg.Ellipse(89, 106, 7, 12, Fill(skin.face));
  svg.Ellipse(167, 106, 7, 12, Fill(skin.face));
  svg.Ellipse(128, 102, 39, 47, Fill(skin.face));
  if (beard) {
    // The lower edge follows the jaw to the chin at 149 and the upper one dips to 134, close under
    // the mouth, which is drawn later and stays on top.
    svg.Path(PathData()
                 .MoveTo(90, 110)
                 .CurveTo(93, 142, 109, 149, 128, 149)
                 .CurveTo(147, 149, 163, 142, 166, 110)
                 .CurveTo(160, 128, 148, 134, 128, 134)
                 .CurveTo(108, 134, 96, 128, 90, 110)
                 .Close(),
             Fill(hair, 0.9));
  }
  // The hair goes over the finished head to form the hairline. The brows use its colour too, so a
  // bald player still shows one.
  DrawHair(svg, style, hair);
  svg.Path(PathData().MoveTo(105, 94).QuadTo(113, 89, 121, 93), Stroke(hair, 4));
  svg.Path(PathData().MoveTo(135, 93).QuadTo(143, 89, 151, 94), Stroke(hair, 4));
  svg.Ellipse(113, 104, 3.8, 4.6, Fill("#1B1F2A"));
  svg.Ellipse(143, 104, 3.8, 4.6, Fill("#1B1F2A"));
  svg.Path(PathData().MoveTo(128, 108).QuadTo(123, 119, 129, 122), Stroke(skin.shade, 3));
  svg.Path(PathData().MoveTo(116, 131).QuadTo(128, 138, 140, 131), Stroke("#6B3328", 3.5, 0.85));
  return svg.Render();
}

Picture PlaceholderPortrait() {
  SvgDrawing svg(PortraitSize, PortraitSize);
  svg.Rect(0, 0, PortraitSize, PortraitSize, 0, Fill(colour::PanelLight));
  // Head and shoulders share one colour; the gap from 145 to 160 keeps them apart.
  svg.Circle(128, 100, 45, Fill(colour::Muted));
  svg.Path(PathData()
               .MoveTo(43, 256)
               .CurveTo(43, 186, 80, 160, 128, 160)
               .CurveTo(176, 160, 213, 186, 213, 256)
               .Close(),
           Fill(colour::Muted));
  return svg.Render();
}

Picture SeveralWinnersPortrait() {
  SvgDrawing svg(PortraitSize, PortraitSize);
  Backdrop(svg);
  // Two players side by side, the one behind in the panel's shade.
  auto player = [&svg](double x, std::string_view shade) {
    svg.Circle(x, 104, 30, Fill(shade));
    svg.Path(PathData()
                 .MoveTo(x - 60, 256)
                 .CurveTo(x - 60, 176, x - 34, 150, x, 150)
                 .CurveTo(x + 34, 150, x + 60, 176, x + 60, 256)
                 .Close(),
             Fill(shade));
  };
  // The rear figure must come first: the shoulders overlap from 90 to 166, and the front one
  // covers that part. The badge then goes over both.
  player(150, colour::Muted);
  player(106, colour::White);
  svg.Circle(178, 178, 36, Fill(colour::Gold));
  svg.CentredText("2+", {Weight::Bold, 34, 0}, 178, 178, Fill(colour::DeepNavy));
  return svg.Render();
}

}  // namespace touchline::server
