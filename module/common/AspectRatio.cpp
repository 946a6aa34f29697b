#include "module/common/AspectRatio.h"

#include <cmath>
#include <limits>

namespace touchline {
namespace {

// Within 200 steps some multiple of any ratio lies within 1/201 of a whole number (Dirichlet),
// which is inside the two-decimal tolerance, so the search always ends well before this.
constexpr int maxMultiplier = 1000;

// Rounding to nearest with halves to even; std::nearbyint does that in the default FP mode,
// which the program never changes.
double RoundToEven(double value) {
  return std::nearbyint(value);
}

double RoundToHundredths(double value) {
  return RoundToEven(value * 100.0) / 100.0;
}

}  // namespace

std::optional<AspectRatio> AspectRatio::GetAspectRatio(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
  const float ratio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  for (int n = 1; n <= maxMultiplier; ++n) {
    const float product = ratio * static_cast<float>(n);
    const double whole = RoundToEven(product);
    if (RoundToHundredths(product) != whole) continue;
    if (whole > std::numeric_limits<int>::max()) return std::nullopt;
    return AspectRatio{static_cast<int>(whole), n};
  }
  return std::nullopt;
}

std::string AspectRatio::ToString() const {
  return std::to_string(width) + ":" + std::to_string(height);
}

}  // namespace touchline
