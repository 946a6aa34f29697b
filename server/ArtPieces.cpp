/*
 * Draws the vector pieces that pictures share, each into a box given in the picture's own
 * coordinates. The crest and the sponsor's mark are laid out at a fixed design size and scaled
 * through a group transform, while the steps, pills and the arch work out their measures from the
 * box itself. Shapes are painted back to front, so the order of the calls decides what covers
 * what, and a group that is opened is ended before its function returns. A team's colours come
 * from one lookup, which also gives a repeatable kit to codes outside the team list.
 */
#include "server/ArtPieces.h"

#include <algorithm>
#include <array>
#include <string>

#include "server/ArtPalette.h"
#include "server/ScenarioGenerator.h"
#include "server/SvgNumber.h"

namespace touchline::server {
namespace {

namespace colour = palette;

// The opponents' kits, in the order of the teams.
// The trim is the shield's rim, so each is light or bright enough to show on the navy screens.
constexpr std::array<Kit, 8> OpponentKits{{{"#C8102E", "#FFFFFF", "#C8102E"},
                                           {"#1E7B45", "#FFFFFF", "#1E7B45"},
                                           {"#3C8FD0", "#FFFFFF", "#1F5F99"},
                                           {"#7A1F3D", "#8EC9F0", "#7A1F3D"},
                                           {"#0E6E6E", "#FFFFFF", "#0E6E6E"},
                                           {"#1A1A1A", "#F28C28", "#1A1A1A"},
                                           {"#5B2C83", "#FFFFFF", "#5B2C83"},
                                           {"#F4F4F4", "#C8102E", "#FFFFFF"}}};

std::string Transform(double x, double y, double scale) {
  return "transform=\"translate(" + SvgNumber(x) + " " + SvgNumber(y) + ") scale(" +
         SvgNumber(scale) + ")\"";
}

// The shield's outline in a 128 x 128 square.
PathData Shield(double inset) {
  // The inset pulls the outline inwards, the slanted parts by less than the straight ones. With 6
  // the top point moves from y 4 to 10, the sides from x 10 and 118 to 16 and 112, and the foot
  // from y 125 to 119.
  return PathData()
      .MoveTo(64, 4 + inset)
      .LineTo(118 - inset, 21 + inset * 0.6)
      .LineTo(118 - inset, 64)
      .CurveTo(118 - inset, 98 - inset * 0.4, 96 - inset * 0.6, 114 - inset, 64, 125 - inset)
      .CurveTo(32 + inset * 0.6, 114 - inset, 10 + inset, 98 - inset * 0.4, 10 + inset, 64)
      .LineTo(10 + inset, 21 + inset * 0.6)
      .Close();
}

PathData Star(double cx, double cy, double outer) {
  PathData star;
  // Five points, the first straight up; the inner corners at 0.4 of the radius.
  constexpr std::array<std::array<double, 2>, 10> Unit{{{0, -1},
                                                        {0.235, -0.324},
                                                        {0.951, -0.309},
                                                        {0.38, 0.124},
                                                        {0.588, 0.809},
                                                        {0, 0.4},
                                                        {-0.588, 0.809},
                                                        {-0.38, 0.124},
                                                        {-0.951, -0.309},
                                                        {-0.235, -0.324}}};
  // The unit points are scaled by the radius and moved to the centre: at (64, 34) with radius 12
  // the path starts at (64, 22), and its next, inner corner is about (66.8, 30.1).
  for (std::size_t i = 0; i < Unit.size(); ++i) {
    const double x = cx + Unit[i][0] * outer, y = cy + Unit[i][1] * outer;
    if (i == 0) {
      star.MoveTo(x, y);
    } else {
      star.LineTo(x, y);
    }
  }
  return star.Close();
}

}  // namespace

Kit TeamKit(std::string_view code) {
  const std::vector<Team>& teams = Teams();
  for (std::size_t i = 0; i < teams.size(); ++i) {
    if (teams[i].code != code) continue;
    // The first team has no entry among the opponents' kits, so it leaves the loop for the checks
    // below; without this, i - 1 would wrap round to a huge index.
    if (i == 0) break;
    // The second team takes kit 0 and the ninth kit 7; a tenth would start over at kit 0.
    return OpponentKits[(i - 1) % OpponentKits.size()];
  }
  if (code == ClubTeamCode) return {colour::Navy, colour::Gold, colour::Navy};
  // A code that is not in the list still gets the same kit on every run, though it may share it
  // with a listed team.
  return OpponentKits[palette::VariantOf(code, OpponentKits.size())];
}

void DrawCrest(SvgDrawing& svg, std::string_view code, double x, double y, double size) {
  const Kit kit = TeamKit(code);
  // From here on the coordinates are those of the 128 square: a size of 256 gives a scale of 2.
  svg.BeginGroup(Transform(x, y, size / 128));
  svg.Path(Shield(0), Fill(kit.secondary));
  svg.Path(Shield(6), Fill(kit.primary));
  // A band across the middle, clipped to the shield, carrying the code.
  const std::string inside = svg.ClipPath(Shield(6));
  // The clip is the same inset outline as the primary fill, so the band ends where the rim begins.
  svg.BeginGroup("clip-path=\"" + inside + "\"");
  svg.Rect(0, 52, 128, 30, 0, Fill(kit.secondary));
  svg.EndGroup();
  // The band runs from y 52 to 82, so its middle is 67, where the code is centred. It is written
  // after the clipped group has ended and is kept inside the shield by its fitted width of 92
  // alone.
  svg.FittedText(code, {Weight::Bold, 24, 0.02}, 64, 67, 92, Fill(kit.lettering));
  svg.Path(Star(64, 34, 12), Fill(kit.secondary));
  // A chevron below the band.
  svg.Path(PathData().MoveTo(42, 92).LineTo(64, 106).LineTo(86, 92), Stroke(kit.secondary, 7));
  svg.EndGroup();
}

void DrawSponsorMark(SvgDrawing& svg, double x, double y, double width, double height) {
  // Designed in a box of 400 x 120 and scaled into the one given.
  constexpr double DesignWidth = 400, DesignHeight = 120;
  // The smaller ratio keeps the proportions, and the space left over is split evenly. A box of 800
  // x 120 gives min(2, 1) = 1 and shifts the mark 200 to the right.
  const double scale = std::min(width / DesignWidth, height / DesignHeight);
  svg.BeginGroup(Transform(x + (width - DesignWidth * scale) / 2,
                           y + (height - DesignHeight * scale) / 2, scale));
  svg.Circle(58, 60, 54, Fill(colour::Gold));
  for (int wave = 0; wave < 3; ++wave) {
    // The waves lie at y 42, 60 and 78, evenly about the disc's centre at 60, and are short enough
    // to stay within it without a clip.
    const double at = 42 + wave * 18;
    svg.Path(PathData()
                 .MoveTo(24, at)
                 .CurveTo(40, at - 12, 52, at + 12, 64, at)
                 .CurveTo(76, at - 12, 88, at + 12, 94, at - 2),
             Stroke(colour::DeepNavy, 8));
  }
  const TextStyle name{Weight::Bold, 54, 0.02};
  const double nameWidth = TextOutlines::Get().Width("HARBURY", name);
  svg.Text("HARBURY", name, 128, 70, Anchor::Start, Fill(colour::White));
  // The second word spaced out to the first one's width.
  TextStyle second{Weight::Bold, 34, 0};
  const double plain = TextOutlines::Get().Width("MUTUAL", second);
  // Six letters have five gaps, and tracking is a fraction of the text size. If the first word
  // were 102 wider, each gap would grow by 102 / (5 * 34) = 0.6. The lower bound of 0 keeps the
  // letters from being pushed together.
  second.tracking = std::max(0.0, (nameWidth - plain) / (5 * second.size));
  svg.Text("MUTUAL", second, 128, 106, Anchor::Start, Fill(colour::Gold));
  svg.EndGroup();
}

void DrawStep(SvgDrawing& svg, int number, std::initializer_list<std::string_view> lines, double x,
              double y, double width, double height, double textSize, std::string_view panel) {
  // 24 of the reference canvas's pixels where the body text is 36.
  const double radius = textSize * 2 / 3;
  svg.Rect(x, y, width, height, radius, Fill(panel));
  svg.Rect(x, y, width, height, radius, Stroke(colour::CardEdge, textSize / 12));
  // The badge's radius is bounded by the card's height as well as by the text. At height 120 and
  // text size 36 it is min(36, 39.6) = 36, which puts the text 120 from the card's left edge.
  const double badge = std::min(height * 0.3, textSize * 1.1);
  const double badgeX = x + radius + badge;
  svg.Circle(badgeX, y + height / 2, badge, Fill(colour::Gold));
  svg.CentredText(std::to_string(number), {Weight::Bold, badge * 1.1, 0}, badgeX, y + height / 2,
                  Fill(colour::DeepNavy));

  const double textX = badgeX + badge + radius;
  const double room = x + width - radius - textX;
  TextStyle style{Weight::Regular, textSize, 0};
  // Each line is fitted starting from the style the lines before it left, so all of them end up in
  // the one size that suits the widest.
  for (std::string_view line : lines) style = SvgDrawing::Fitted(line, style, room);
  const double lineHeight = style.size * 1.25;
  const double capHeight = TextOutlines::Get().CapHeight(style);
  const double block = lineHeight * static_cast<double>(lines.size() - 1) + capHeight;
  double baseline = y + (height - block) / 2 + capHeight;
  for (std::string_view line : lines) {
    svg.Text(line, style, textX, baseline, Anchor::Start, Fill(colour::White));
    baseline += lineHeight;
  }
}

void DrawPill(SvgDrawing& svg, std::string_view label, double x, double y, double width,
              double height, bool main) {
  // A stroke lies half on each side of its path, so the outlined pill is drawn half an edge
  // further in to stay within its box. At height 120 the edge is 4 and the inset 2.
  const double edge = main ? 0 : height / 30;
  svg.Rect(x + edge / 2, y + edge / 2, width - edge, height - edge, (height - edge) / 2,
           Fill(main ? colour::Gold : colour::Panel));
  if (!main) {
    svg.Rect(x + edge / 2, y + edge / 2, width - edge, height - edge, (height - edge) / 2,
             Stroke(colour::Gold, edge));
  }
  // Buttons' labels are 36 on a 120 high pill.
  const TextStyle style =
      SvgDrawing::Fitted(label, {Weight::Bold, height * 0.3, 0}, width - height * 0.8);
  svg.CentredText(label, style, x + width / 2, y + height / 2,
                  Fill(main ? colour::DeepNavy : colour::White));
}

void DrawPortalArch(SvgDrawing& svg, double centreX, double top, double width, double height) {
  // Every inset keeps the arc's centre at top + width / 2, so the frame is equally thick round the
  // curve and down the sides, and half as thick at the bottom. For a width of 140 the frame is 10,
  // the radii are 70 and 60, and the bottom rises by 5. The height has to exceed half the width
  // for the sides to run downwards.
  auto arch = [&](double inset) {
    const double radius = width / 2 - inset;
    const double bottom = top + height - inset * 0.5;
    return PathData()
        .MoveTo(centreX - radius, bottom)
        .LineTo(centreX - radius, top + width / 2)
        .ArcTo(radius, radius, false, true, centreX + radius, top + width / 2)
        .LineTo(centreX + radius, bottom)
        .Close();
  };
  const double frame = width / 14;
  // A soft glow round the frame, as the portal's ring of fire leaves it.
  const double glowY = top + height * 0.45;
  // The gradient is fully transparent at the ellipse's horizontal radius, so the glow has no
  // visible edge at the sides. It goes first, to lie behind the frame.
  svg.Ellipse(centreX, glowY, width * 0.95, height * 0.7,
              Fill(svg.RadialGradient(centreX, glowY, width * 0.95,
                                      {{0, colour::Gold, 0.35}, {1, colour::Gold, 0}})));
  svg.Path(arch(0), Fill(colour::Gold));
  // Everything up to the end of the group is cut to this inner arch, which lets the scenery be
  // plain rectangles as wide as the whole frame.
  const std::string opening = svg.ClipPath(arch(frame));
  const double left = centreX - width / 2, bottom = top + height;
  const double horizon = top + height * 0.62;
  svg.BeginGroup("clip-path=\"" + opening + "\"");
  svg.Rect(left, top, width, horizon - top, 0,
           Fill(svg.LinearGradient(0, top, 0, horizon, {{0, "#103A8A"}, {1, "#9CD0F5"}})));
  // The far stand, its roof lights, then the pitch with its mown stripes.
  svg.Rect(left, horizon - height * 0.09, width, height * 0.09, 0, Fill(colour::Navy));
  for (int light = 0; light < 6; ++light) {
    // The lights run from 0.12 to 0.88 of the width, so the row is centred.
    svg.Circle(left + width * (0.12 + light * 0.152), horizon - height * 0.075, width * 0.018,
               Fill(colour::Gold));
  }
  svg.Rect(left, horizon, width, bottom - horizon, 0, Fill("#2B7A3D"));
  const double stripe = (bottom - horizon) / 5;
  // Of five equal bands the second and fourth are painted lighter; the others show the base green.
  for (int band = 1; band < 5; band += 2) {
    svg.Rect(left, horizon + band * stripe, width, stripe, 0, Fill("#34904A"));
  }
  svg.Path(PathData().MoveTo(centreX, horizon).LineTo(centreX, bottom),
           Stroke(colour::White, width / 60, 0.8));
  svg.EndGroup();
}

}  // namespace touchline::server
