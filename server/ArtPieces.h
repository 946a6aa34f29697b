#pragma once

#include <initializer_list>
#include <string_view>

#include "server/SvgDrawing.h"

namespace touchline::server {

// A team's colours: the shirt, the trim, and the lettering on the trim.
struct Kit {
  std::string_view primary;
  std::string_view secondary;
  std::string_view lettering;
};
// The club's navy and gold; each opponent its own colours.
Kit TeamKit(std::string_view code);

// The pieces several pictures share, each fitted into a box of the picture.

// A shield in the team's colours with its code across a band, filling a square of `size` with
// its top left corner at (x, y); transparent around it.
void DrawCrest(SvgDrawing& svg, std::string_view code, double x, double y, double size);

// The sponsor's word mark, as large as fits the box and centred in it.
void DrawSponsorMark(SvgDrawing& svg, double x, double y, double width, double height);

// One step of a how-to: a card of the `panel` colour with a gold badge holding the number, and
// the lines of text beside it at `textSize` (the body size of the screen it shows on), shrunk
// where a line would not fit.
void DrawStep(SvgDrawing& svg, int number, std::initializer_list<std::string_view> lines, double x,
              double y, double width, double height, double textSize, std::string_view panel);

// A button as a pill (full radius) with a bold label: gold with deep navy lettering for the
// main action, navy with white for the others.
void DrawPill(SvgDrawing& svg, std::string_view label, double x, double y, double width,
              double height, bool main);

// The arched opening of the portal's door, with a glimpse of the stadium through it.
void DrawPortalArch(SvgDrawing& svg, double centreX, double top, double width, double height);

}  // namespace touchline::server
