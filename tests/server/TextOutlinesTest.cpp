#include "server/TextOutlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace touchline::server::testing {
namespace {

struct Box {
  double left = std::numeric_limits<double>::max();
  double top = std::numeric_limits<double>::max();
  double right = std::numeric_limits<double>::lowest();
  double bottom = std::numeric_limits<double>::lowest();
};

// The box round every point of path data written as commands followed by x y pairs.
Box Bounds(const std::string& path) {
  Box box;
  const char* at = path.c_str();
  bool x = true;
  double pending = 0;
  while (*at != '\0') {
    if (std::isalpha(static_cast<unsigned char>(*at)) || *at == ' ') {
      ++at;
      continue;
    }
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    if (end == at) break;
    at = end;
    if (x) {
      pending = value;
    } else {
      box.left = std::min(box.left, pending);
      box.right = std::max(box.right, pending);
      box.top = std::min(box.top, value);
      box.bottom = std::max(box.bottom, value);
    }
    x = !x;
  }
  return box;
}

class TextOutlinesTest : public ::testing::Test {
 protected:
  // The fonts come with the build's packages (scripts/setup).
  void SetUp() override { ASSERT_TRUE(outlines.Available()) << outlines.Problem(); }
  const TextOutlines& outlines = TextOutlines::Get();
};

// Capitals stand on the baseline, up to the cap height, within the advance: upright, at the size
// asked for and where asked for, whatever the weight and spacing.
TEST_F(TextOutlinesTest, CapitalsSitOnTheBaselineWithinTheirAdvance) {
  struct Case {
    const char* text;
    TextStyle style;
    double x, y;
  };
  for (const Case& c : {Case{"HARBURY", {Weight::Bold, 50, 0}, 10, 100},
                        Case{"HOW IT WORKS", {Weight::Regular, 20, 0}, 0, 30},
                        Case{"THE PORTAL", {Weight::Bold, 40, 0.08}, 200, 400}}) {
    SCOPED_TRACE(c.text);
    const Box box = Bounds(outlines.Outline(c.text, c.style, c.x, c.y));
    const double width = outlines.Width(c.text, c.style);
    // Round letters overshoot the lines a little, as type does.
    const double overshoot = c.style.size * 0.02;
    EXPECT_NEAR(box.bottom, c.y, overshoot);
    EXPECT_NEAR(box.top, c.y - outlines.CapHeight(c.style), overshoot);
    EXPECT_GE(box.left, c.x);
    EXPECT_LT(box.left, c.x + c.style.size * 0.15);
    EXPECT_LE(box.right, c.x + width + overshoot);
    EXPECT_GT(box.right, c.x + width - c.style.size * 0.15);
  }
}

TEST_F(TextOutlinesTest, SpacingWidensTheLineBetweenLettersOnly) {
  const TextStyle plain{Weight::Bold, 30, 0};
  TextStyle spaced = plain;
  spaced.tracking = 0.5;
  // Six letters, five gaps of half an em.
  EXPECT_NEAR(outlines.Width("MUTUAL", spaced) - outlines.Width("MUTUAL", plain), 5 * 15, 1e-6);
  EXPECT_EQ(outlines.Width("", spaced), 0);
  EXPECT_TRUE(outlines.Outline("", spaced, 0, 0).empty());
}

}  // namespace
}  // namespace touchline::server::testing
