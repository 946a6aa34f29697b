/*
 * Draws the server's pictures in code as vector graphics. Each public function opens an
 * SvgDrawing, paints it from back to front and returns what Render makes of it, so the order of
 * the calls decides what covers what. Pictures with a size of their own use fixed coordinates;
 * those sized by the caller work in fractions of width and height. The prize helpers share the 512
 * square that PrizePicture opens.
 */
#include "server/MatchPictures.h"

#include <algorithm>

#include "server/ArtPalette.h"
#include "server/ArtPieces.h"
#include "server/Scenario.h"

namespace touchline::server {
namespace {

namespace colour = palette;

// The rewards' card: the module's panel, with a gold edge for the grand prize.
void PrizeCard(SvgDrawing& svg, bool grand) {
  // The width stands for both sides, so the drawing has to be square.
  const double size = svg.Width();
  const double radius = size / 25;
  svg.Rect(0, 0, size, size, radius,
           Fill(svg.LinearGradient(0, 0, 0, size, {{0, colour::PanelLight}, {1, colour::Panel}})));
  const double edge = grand ? size / 100 : size / 160;
  // A stroke lies half on each side of its path, so the path is inset by half the edge to keep it
  // within the card. At 512 the gold edge is 5.12 wide, and the corner radius shrinks from 20.48
  // to 17.92 to stay concentric.
  svg.Rect(edge / 2, edge / 2, size - edge, size - edge, radius - edge / 2,
           Stroke(grand ? colour::Gold : colour::CardEdge, edge));
}

// A cup with two handles on a plinth, in a 512 square.
void Trophy(SvgDrawing& svg) {
  svg.Circle(
      256, 190, 150,
      Fill(svg.RadialGradient(256, 190, 150, {{0, colour::Gold, 0.35}, {1, colour::Gold, 0}})));
  // Mirrors one handle about x = 256. Its upper end, 86 from the middle, falls at 170 and 342,
  // just inside the bowl's 166 to 346, so that the bowl drawn next joins it without a gap.
  for (double side : {-1.0, 1.0}) {
    svg.Path(PathData()
                 .MoveTo(256 + side * 86, 110)
                 .LineTo(256 + side * 122, 110)
                 .CurveTo(256 + side * 136, 110, 256 + side * 138, 158, 256 + side * 118, 180)
                 .CurveTo(256 + side * 106, 194, 256 + side * 90, 202, 256 + side * 74, 206),
             Stroke(colour::Gold, 14));
  }
  svg.Path(PathData()
               .MoveTo(166, 92)
               .LineTo(346, 92)
               .LineTo(346, 150)
               .CurveTo(346, 212, 306, 246, 256, 250)
               .CurveTo(206, 246, 166, 212, 166, 150)
               .Close(),
           Fill(colour::Gold));
  // Light on the left of the bowl.
  svg.Path(PathData().MoveTo(190, 110).LineTo(190, 150).CurveTo(190, 186, 206, 212, 226, 226),
           Stroke(colour::White, 10, 0.45));
  // The stem starts at 248, above the bowl's lowest point at 250, and ends at 306, below the
  // plinth's top at 304; these overlaps keep gaps from showing between the parts.
  svg.Path(PathData()
               .MoveTo(240, 248)
               .LineTo(272, 248)
               .LineTo(268, 290)
               .LineTo(300, 306)
               .LineTo(212, 306)
               .LineTo(244, 290)
               .Close(),
           Fill(colour::GoldDark));
  svg.Rect(192, 304, 128, 42, 8, Fill(colour::DeepNavy));
  svg.Rect(222, 316, 68, 18, 4, Fill(colour::Gold));
}

// A medal on a ribbon in the club's colours, in a 512 square.
void Medal(SvgDrawing& svg) {
  // The ribbon's halves cross: the left one ends at 212 to 268 and the right one at 244 to 300,
  // with gold in front as it is drawn second. The disc comes later and covers both ends.
  for (double side : {-1.0, 1.0}) {
    svg.Path(PathData()
                 .MoveTo(256 + side * 96, 70)
                 .LineTo(256 + side * 40, 70)
                 .LineTo(256 - side * 12, 200)
                 .LineTo(256 + side * 44, 200)
                 .Close(),
             Fill(side < 0 ? colour::Navy : colour::Gold));
  }
  svg.Circle(256, 236, 86, Fill("#7C8792"));
  svg.Circle(256, 236, 74,
             Fill(svg.LinearGradient(196, 176, 316, 296, {{0, "#E6EBF0"}, {1, colour::Muted}})));
  svg.CentredText("1", {Weight::Bold, 76, 0}, 256, 236, Fill("#5B6672"));
}

}  // namespace

Picture TeamLogo(std::string_view code) {
  SvgDrawing svg(128, 128);
  DrawCrest(svg, code, 0, 0, 128);
  return svg.Render();
}

Picture LoadingPicture() {
  SvgDrawing svg(64, 64);
  svg.Rect(0, 0, 64, 64, 0, Fill(colour::PanelLight));
  // Centres at 18, 32 and 46 put the middle dot at the centre of the square.
  for (int dot = 0; dot < 3; ++dot) svg.Circle(18 + dot * 14, 32, 4.5, Fill(colour::Muted));
  return svg.Render();
}

Picture SponsorBanner(int width, int height) {
  SvgDrawing svg(width, height);
  // Taken from the height for all four sides, so a 600 by 100 banner leaves 580 by 80 for the
  // mark. The width must exceed a fifth of the height, or no room is left.
  const double margin = height * 0.1;
  DrawSponsorMark(svg, margin, margin, width - 2 * margin, height - 2 * margin);
  return svg.Render();
}

Picture SponsorPresents(int width, int height) {
  SvgDrawing svg(width, height);
  const TextStyle caption{Weight::Regular, height * 0.13, 0.04};
  svg.CentredText("Presented by", caption, width / 2.0, height * 0.16, Fill(colour::Muted));
  // Starts at 0.3 of the height to clear the caption above and ends at 0.94.
  DrawSponsorMark(svg, width * 0.08, height * 0.3, width * 0.84, height * 0.64);
  return svg.Render();
}

Picture PrizePicture(bool grand) {
  SvgDrawing svg(512, 512);
  PrizeCard(svg, grand);
  if (grand) {
    Trophy(svg);
  } else {
    Medal(svg);
  }
  svg.CentredText(grand ? "Grand prize" : "Prize", {Weight::Bold, 56, 0}, 256, 404,
                  Fill(colour::White));
  svg.CentredText(grand ? "Signed match shirt" : "Match day scarf", {Weight::Regular, 30, 0}, 256,
                  458, Fill(grand ? colour::Gold : colour::Muted));
  return svg.Render();
}

Picture MatchSplash(int width, int height) {
  SvgDrawing svg(width, height);
  svg.Rect(0, 0, width, height, 0,
           Fill(svg.LinearGradient(0, 0, 0, height, {{0, colour::Navy}, {1, colour::DeepNavy}})));
  // The crest and the text scale with the width, while the height just moves them up or down. At
  // 1000 by 2000 the crest is 460 wide from y = 563, and the name sits at about 1124. A height
  // under 0.874 of the width would put the crest's top outside the picture.
  const double crest = width * 0.46;
  const double crestTop = height * 0.5 - crest * 0.95;
  // The gradient shares the circle's centre and radius and fades to nothing at the rim, so the
  // glow shows no edge.
  svg.Circle(width / 2.0, crestTop + crest / 2, crest * 0.8,
             Fill(svg.RadialGradient(width / 2.0, crestTop + crest / 2, crest * 0.8,
                                     {{0, colour::Sky, 0.6}, {1, colour::Sky, 0}})));
  DrawCrest(svg, ClubTeamCode, (width - crest) / 2, crestTop, crest);
  const double textTop = crestTop + crest * 1.22;
  svg.FittedText("HARBURY ALBION", {Weight::Bold, width * 0.1, 0.06}, width / 2.0, textTop,
                 width * 0.84, Fill(colour::White));
  svg.CentredText("Match predictor", {Weight::Regular, width * 0.06, 0.02}, width / 2.0,
                  textTop + width * 0.11, Fill(colour::Gold));
  return svg.Render();
}

Picture MatchBackground(int width, int height) {
  SvgDrawing svg(width, height);
  svg.Rect(0, 0, width, height, 0,
           Fill(svg.LinearGradient(0, 0, 0, height, {{0, colour::Navy}, {1, colour::DeepNavy}})));
  // A pitch's halfway line and centre circle, faint enough for any text over them.
  const Paint line = Stroke(colour::White, std::max(2.0, width / 180.0), 0.06);
  // The line is a 180th of the width but at least 2: 6 at a width of 1080, and 2 from 360 down,
  // where it would otherwise get too thin to see.
  svg.Path(PathData().MoveTo(0, height / 2.0).LineTo(width, height / 2.0), line);
  svg.Circle(width / 2.0, height / 2.0, width * 0.28, line);
  svg.Circle(width / 2.0, height / 2.0, width * 0.02, Fill(colour::White, 0.06));
  return svg.Render();
}

}  // namespace touchline::server
