/*
 * Composes the portal's pictures as vector shapes on an SvgDrawing and renders them at the end.
 * Shapes are added from back to front, so the order of the calls decides what covers what. The
 * screens, header, buttons and sky take their measures from fractions of width and height, while
 * the door and the hotspot pictures use fixed coordinates on a fixed canvas. The icon and cloud
 * helpers draw onto the caller's canvas and leave rendering to it.
 */
#include "server/PortalPictures.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "server/ArtPalette.h"
#include "server/ArtPieces.h"
#include "server/Scenario.h"

namespace touchline::server {
namespace {

namespace colour = palette;

constexpr std::string_view SkyTop = "#103A8A";
constexpr std::string_view SkyLow = "#9CD0F5";
constexpr std::string_view Pitch = "#2B7A3D";
constexpr std::string_view PitchStripe = "#34904A";

void NavyBackdrop(SvgDrawing& svg) {
  svg.Rect(
      0, 0, svg.Width(), svg.Height(), 0,
      Fill(svg.LinearGradient(0, 0, 0, svg.Height(), {{0, colour::Navy}, {1, colour::Panel}})));
}

// A small arch outline, the portal's sign, centred on (cx, cy).
void ArchIcon(SvgDrawing& svg, double cx, double cy, double size, std::string_view ink) {
  // The arc's radius equals half the opening, so the two posts join in a true half circle that
  // peaks at `top`. With size 90 the posts stand 30.6 either side of cx, and the curve starts 14.4
  // above cy and peaks 45 above it.
  const double half = size * 0.34, top = cy - size / 2, bottom = cy + size / 2;
  svg.Path(PathData()
               .MoveTo(cx - half, bottom)
               .LineTo(cx - half, top + half)
               .ArcTo(half, half, false, true, cx + half, top + half)
               .LineTo(cx + half, bottom),
           Stroke(ink, size / 9));
  // The threshold reaches half as far again as the posts, 45.9 to each side at size 90.
  svg.Path(PathData().MoveTo(cx - half * 1.5, bottom).LineTo(cx + half * 1.5, bottom),
           Stroke(ink, size / 9));
}

// A camera body with its lens, centred on (cx, cy).
void CameraIcon(SvgDrawing& svg, double cx, double cy, double size, std::string_view ink) {
  // At size 100 the body is 100 x 70. Its shoulders lie 14 below the top, leaving the raised
  // middle part as the viewfinder hump.
  const double w = size, h = size * 0.7, stroke = size / 10;
  svg.Path(PathData()
               .MoveTo(cx - w / 2, cy - h / 2 + h * 0.2)
               .LineTo(cx - w * 0.2, cy - h / 2 + h * 0.2)
               .LineTo(cx - w * 0.12, cy - h / 2)
               .LineTo(cx + w * 0.12, cy - h / 2)
               .LineTo(cx + w * 0.2, cy - h / 2 + h * 0.2)
               .LineTo(cx + w / 2, cy - h / 2 + h * 0.2)
               .LineTo(cx + w / 2, cy + h / 2)
               .LineTo(cx - w / 2, cy + h / 2)
               .Close(),
           Stroke(ink, stroke));
  // The lens sits a little below cy because the hump takes up the top fifth; at size 100 it is 5.6
  // lower, with radius 18.2.
  svg.Circle(cx, cy + h * 0.08, h * 0.26, Stroke(ink, stroke));
}

// Clouds as clusters of soft ellipses; drawn again one width over where they cross the seam.
void Cloud(SvgDrawing& svg, double x, double y, double size) {
  // The second pass repeats what sticks out past the right edge at the left one, so the picture
  // closes when wrapped round the dome. The left edge gets no such copy: x must be at least 1.15
  // sizes, the reach of the left puff.
  for (double offset : {0.0, -static_cast<double>(svg.Width())}) {
    const double cx = x + offset;
    // The right puff reaches 1.3 sizes, so 1.4 leaves some slack. On a 1024 wide sky the cloud at
    // 0.97 has size 30.7 and its copy's centre at -30.7, so it is drawn; the one at 0.86 is
    // skipped.
    if (cx + size * 1.4 < 0) continue;  // wholly left of the seam: nothing to draw again
    svg.Ellipse(cx, y, size, size * 0.42, Fill(colour::White, 0.85));
    svg.Ellipse(cx - size * 0.55, y + size * 0.1, size * 0.6, size * 0.3, Fill(colour::White, 0.8));
    svg.Ellipse(cx + size * 0.6, y + size * 0.08, size * 0.7, size * 0.32,
                Fill(colour::White, 0.8));
    svg.Ellipse(cx + size * 0.1, y - size * 0.22, size * 0.5, size * 0.34,
                Fill(colour::White, 0.9));
  }
}

}  // namespace

Picture PortalSplash(int width, int height) {
  SvgDrawing svg(width, height);
  NavyBackdrop(svg);
  const double margin = width / 12.0;
  const double room = width - 2 * margin;
  double y = height / 6.0;
  svg.FittedText("Welcome to", {Weight::Regular, width / 20.0}, width / 2.0, y, room,
                 Fill(colour::White));
  y += width / 9.0;
  svg.FittedText("THE PORTAL", {Weight::Bold, width / 11.0, 0.06}, width / 2.0, y, room,
                 Fill(colour::Gold));
  // The door between the title and the caption, as tall as there is room for.
  const double captionY = height * 13.0 / 16;
  const double top = y + width / 10.0;
  // The arch takes 0.42 of the width at a height of 1.55 times its own width, unless the space is
  // shorter. At 540 x 1170 the first limit holds, 351.5 against 587.6; at 540 x 720 the space of
  // 297 does, and the width shrinks to 191.6 to keep the shape. A height below about half the
  // width would leave no space at all.
  const double archHeight = std::min(width * 0.42 * 1.55, captionY - width / 10.0 - top);
  const double archWidth = archHeight / 1.55;
  // Whatever height is left over is split evenly above and below the arch.
  DrawPortalArch(svg, width / 2.0, top + (captionY - width / 10.0 - top - archHeight) / 2,
                 archWidth, archHeight);
  svg.FittedText("Step into the stadium", {Weight::Regular, width / 24.0}, width / 2.0, captionY,
                 room, Fill(colour::White));
  return svg.Render();
}

Picture PortalInstructions(int width, int height) {
  SvgDrawing svg(width, height);
  svg.Rect(0, 0, width, height, 0, Fill(colour::Navy));
  const double margin = width / 12.0;
  const double room = width - 2 * margin;
  double y = height / 8.0;
  svg.FittedText("How it works", {Weight::Bold, width / 15.0}, width / 2.0, y, room,
                 Fill(colour::Gold));
  y += width / 12.0;
  // Three cards between the title and the Next button's eighth at the bottom.
  const double gap = height / 40.0;
  const double bottom = height * 7.0 / 8 - gap;
  // The cards stop growing at 5/32 of the height, and otherwise share what three cards and two
  // gaps leave. At 540 x 720 the space runs from 135 to 612, so 112.5 wins over 147 and the last
  // card ends at 508.5.
  const double cardHeight = std::min(height * 5.0 / 32, (bottom - y - 2 * gap) / 3);
  const double textSize = width / 23.0;
  int number = 1;
  for (auto lines : {std::initializer_list<std::string_view>{"Point your phone", "at the floor"},
                     std::initializer_list<std::string_view>{"Tap to open", "the portal"},
                     std::initializer_list<std::string_view>{"Walk through", "and look around"}}) {
    DrawStep(svg, number++, lines, margin, y, room, cardHeight, textSize, colour::Panel);
    y += cardHeight + gap;
  }
  return svg.Render();
}

Picture PortalHeadline(int width, int height) {
  SvgDrawing svg(width, height);
  const TextStyle style =
      SvgDrawing::Fitted("THE PORTAL", {Weight::Bold, height * 0.42, 0.08}, width * 0.7);
  const double textWidth = TextOutlines::Get().Width("THE PORTAL", style);
  const double icon = height * 0.5;
  // Icon and text are centred as one group. The text starts 1.4 icon widths after the group's left
  // edge, so a 48 pixel icon is followed by a gap of 19.2.
  const double left = (width - textWidth - icon * 1.4) / 2;
  ArchIcon(svg, left + icon / 2, height / 2.0, icon, colour::Gold);
  // Lowering the text by half its capital height puts the middle of the capitals on the picture's
  // middle, level with the icon.
  svg.Text("THE PORTAL", style, left + icon * 1.4,
           height / 2.0 + TextOutlines::Get().CapHeight(style) / 2, Anchor::Start,
           Fill(colour::White));
  return svg.Render();
}

Picture PortalButtonPicture(PortalButton button, int width, int height) {
  SvgDrawing svg(width, height);
  // The tour button has its own pill style and no icon, so it leaves before the gold pill is
  // drawn.
  if (button == PortalButton::BookATour) {
    DrawPill(svg, "Book a tour", 0, 0, width, height, false);
    return svg.Render();
  }
  const std::string_view label =
      button == PortalButton::Generate ? "Open the portal" : "Take a photo";
  svg.Rect(0, 0, width, height, height / 2.0, Fill(colour::Gold));
  // Both buttons' labels at one size, the one the longer label fits at.
  const TextStyle style =
      SvgDrawing::Fitted("Open the portal", {Weight::Bold, height * 0.26, 0}, width - height * 1.6);
  const double icon = height * 0.36;
  // Measured for the label really drawn, so the shorter one is centred too although its size comes
  // from the longer.
  const double textWidth = TextOutlines::Get().Width(label, style);
  const double left = (width - textWidth - icon * 1.5) / 2;
  if (button == PortalButton::Generate) {
    ArchIcon(svg, left + icon / 2, height / 2.0, icon, colour::DeepNavy);
  } else {
    CameraIcon(svg, left + icon / 2, height / 2.0, icon, colour::DeepNavy);
  }
  svg.Text(label, style, left + icon * 1.5, height / 2.0 + TextOutlines::Get().CapHeight(style) / 2,
           Anchor::Start, Fill(colour::DeepNavy));
  return svg.Render();
}

Picture PortalDoor() {
  // Pale wood: the door's material tints it brown.
  constexpr int Width = 256, Height = 512;
  SvgDrawing svg(Width, Height);
  svg.Rect(0, 0, Width, Height, 0, Fill("#F2E4CE"));
  // Sixteen boards of 16 pixels fill the width, with a line down the middle of each: 8, 24, up to
  // 248.
  for (int board = 0; board < 16; ++board) {
    svg.Path(PathData().MoveTo(board * 16 + 8, 0).LineTo(board * 16 + 8, Height),
             Stroke("#DCC6A6", 1.5, 0.7));
  }
  for (int column = 0; column < 2; ++column) {
    for (int row = 0; row < 3; ++row) {
      // Panels start at 12 and 140 across and at 12, 182 and 352 down. Being drawn after the board
      // lines, they hide them and leave the lines visible in the frame between.
      const double x = column * 128 + 12, y = row * 170 + 12;
      svg.Rect(x, y, 104, 146, 6, Fill("#E4CFAE"));
      svg.Rect(x, y, 104, 146, 6, Stroke("#C8AE88", 4));
    }
  }
  svg.Circle(210, 270, 13, Fill("#FFE7A0"));
  svg.Circle(210, 270, 13, Stroke("#B8923C", 3));
  return svg.Render();
}

Picture PortalSky(int width, int height) {
  SvgDrawing svg(width, height);
  // In this projection the width is the full circle and the height runs from straight up to
  // straight down. The left and right edges meet, so whatever touches one must continue at the
  // other.
  const double horizon = height / 2.0;
  svg.Rect(0, 0, width, horizon, 0,
           Fill(svg.LinearGradient(0, 0, 0, horizon, {{0, SkyTop}, {1, SkyLow}})));
  const double sunX = width * 0.68, sunY = height * 0.24, sun = height * 0.055;
  // The glow fades to nothing at four sun radii. At 1024 x 512 that is 112.6, which ends at 235.5,
  // still above the horizon at 256.
  svg.Circle(sunX, sunY, sun * 4,
             Fill(svg.RadialGradient(sunX, sunY, sun * 4,
                                     {{0, colour::White, 0.45}, {1, colour::White, 0}})));
  svg.Circle(sunX, sunY, sun, Fill("#FFF6CC"));
  // Positions and sizes are fractions, with v counted from the top here, unlike the hotspots' v.
  // The size is a fraction of the width.
  for (auto [u, v, size] : std::array<std::array<double, 3>, 6>{{{0.08, 0.2, 0.05},
                                                                 {0.36, 0.14, 0.04},
                                                                 {0.52, 0.3, 0.035},
                                                                 {0.86, 0.16, 0.045},
                                                                 {0.97, 0.32, 0.03},
                                                                 {0.2, 0.35, 0.03}}}) {
    Cloud(svg, u * width, v * height, size * width);
  }

  // The stands all round, with the club's gold along their front and floodlights above.
  const double standTop = horizon - height * 0.07;
  for (int tower = 0; tower < 8; ++tower) {
    // The half step keeps the towers off the seam and their spacing even across it: at width 1024
    // they stand at 64, 192 and so on to 960, again 128 from the next.
    const double x = (tower + 0.5) * width / 8.0;
    svg.Path(PathData().MoveTo(x, standTop).LineTo(x, horizon - height * 0.16),
             Stroke(colour::Panel, width / 600.0));
    // The lamp box reaches slightly below the top of its mast, so no gap shows between them.
    svg.Rect(x - width * 0.012, horizon - height * 0.18, width * 0.024, height * 0.022,
             height * 0.004, Fill(colour::Gold));
  }
  svg.Rect(
      0, standTop, width, horizon - standTop, 0,
      Fill(svg.LinearGradient(0, standTop, 0, horizon, {{0, colour::Panel}, {1, colour::Navy}})));
  svg.Rect(0, horizon - height * 0.012, width, height * 0.012, 0, Fill(colour::Gold));

  const double stripe = (height - horizon) / 12;
  svg.Rect(0, horizon, width, height - horizon, 0, Fill(Pitch));
  // The odd bands get the lighter green. Level bands here become rings round the viewer on the
  // dome.
  for (int band = 1; band < 12; band += 2) {
    svg.Rect(0, horizon + band * stripe, width, stripe, 0, Fill(PitchStripe));
  }

  // Flat discs with crisp edges, so the marks stay clear however far the dome is magnified.
  const double mark = height * 0.0234;
  for (const DomeSpot& spot : PortalHotspotSpots) {
    // Texture v counts from the bottom and picture rows from the top, hence the flip: v 0.55
    // becomes row 230.4 of 512. The marks come last so that the stands and the pitch cannot cover
    // them.
    const double x = spot.u * width, y = (1 - spot.v) * height;
    svg.Circle(
        x, y, mark * 2.4,
        Fill(svg.RadialGradient(x, y, mark * 2.4, {{0, colour::Gold, 0.5}, {1, colour::Gold, 0}})));
    svg.Circle(x, y, mark, Fill(colour::Gold));
    svg.Circle(x, y, mark / 3, Fill(colour::White));
  }
  return svg.Render();
}

Picture HotspotPicture(int hotspot) {
  constexpr int Width = 640, Height = 480;
  SvgDrawing svg(Width, Height);
  svg.Rect(0, 0, Width, Height, 24,
           Fill(svg.LinearGradient(0, 0, 0, Height, {{0, colour::Panel}, {1, colour::Navy}})));
  // Any number other than 1 gets the stadium picture.
  if (hotspot == 1) {
    // The crest beside the club's name.
    DrawCrest(svg, ClubTeamCode, 48, 140, 200);
    svg.Text("HARBURY", {Weight::Bold, 56, 0.04}, 280, 220, Anchor::Start, Fill(colour::White));
    svg.Text("ALBION", {Weight::Bold, 56, 0.04}, 280, 290, Anchor::Start, Fill(colour::White));
    svg.Text("Our club since 1887", {Weight::Regular, 28}, 280, 340, Anchor::Start,
             Fill(colour::Gold));
  } else {
    // The ground from above: the pitch in its stands.
    svg.Rect(80, 48, 480, 280, 40, Fill(colour::DeepNavy));
    svg.Rect(120, 80, 400, 216, 8, Fill(Pitch));
    // Eight bands of 50 fill the 400 wide pitch; the lighter ones start at 170, 270, 370 and 470.
    for (int band = 1; band < 8; band += 2)
      svg.Rect(120 + band * 50, 80, 50, 216, 0, Fill(PitchStripe));
    const Paint line = Stroke(colour::White, 3, 0.9);
    // The touchlines lie 12 inside the grass on all sides, which puts the centre spot at (320,
    // 188), where the halfway line and circle meet.
    svg.Rect(132, 92, 376, 192, 0, line);
    svg.Path(PathData().MoveTo(320, 92).LineTo(320, 284), line);
    svg.Circle(320, 188, 34, line);
    svg.CentredText("The stadium", {Weight::Bold, 44}, Width / 2.0, 392, Fill(colour::White));
    svg.CentredText("Tours every day", {Weight::Regular, 30}, Width / 2.0, 440, Fill(colour::Gold));
  }
  return svg.Render();
}

}  // namespace touchline::server
