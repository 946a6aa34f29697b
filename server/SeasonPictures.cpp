/*
 * Draws the season vote's two pictures as SVG, scaling the shapes from the requested size so that
 * one layout serves different resolutions. Both functions fill their own local drawing and return
 * its rendering, so they share no state.
 */
#include "server/SeasonPictures.h"

#include "server/ArtPalette.h"
#include "server/ArtPieces.h"

namespace touchline::server {

namespace colour = palette;

Picture SeasonBackground(int width, int height) {
  SvgDrawing svg(width, height);
  svg.Rect(0, 0, width, height, 0,
           Fill(svg.LinearGradient(0, 0, 0, height, {{0, colour::Navy}, {1, colour::DeepNavy}})));
  // Rings round a centre off the right edge, as the wheel turns.
  const double cx = width * 1.66, cy = height * 0.52;
  // The radii shrink from 1.16 to 0.86 to 0.56 of the width; strokes of 0.11 leave gaps of 0.19
  // between the bands.
  for (int ring = 0; ring < 3; ++ring) {
    svg.Circle(cx, cy, width * (1.16 - ring * 0.3), Stroke(colour::Panel, width * 0.11, 0.8));
  }
  svg.Circle(cx, cy, width * 1.31, Stroke(colour::Gold, width / 180.0, 0.35));
  return svg.Render();
}

Picture SeasonInstructions(int width, int height) {
  SvgDrawing svg(width, height);
  // Shown at half the reference canvas's width: its texts at the canvas's own sizes.
  const double unit = width / 540.0;
  // At width 1080 the unit is 2: steps are 500 high with gaps of 48, starting at y 48, 596 and
  // 1144.
  const double stepHeight = 250 * unit, gap = 24 * unit;
  double y = 24 * unit;
  int number = 1;
  for (auto lines :
       {std::initializer_list<std::string_view>{"Spin the wheel", "of players"},
        std::initializer_list<std::string_view>{"Stop it on your", "Player of the", "Season"},
        std::initializer_list<std::string_view>{"Confirm your vote"}}) {
    DrawStep(svg, number++, lines, 0, y, width, stepHeight, 36 * unit, colour::PanelLight);
    y += stepHeight + gap;
  }
  svg.CentredText("One vote per device", {Weight::Regular, 30 * unit, 0}, width / 2.0,
                  y + 40 * unit, Fill(colour::Muted));
  return svg.Render();
}

}  // namespace touchline::server
