/*
 * Maps normalised time to eased progress with one closed formula per curve, after settling both
 * ends first.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/runtime/Math.h"

namespace touchline::platform {

float Evaluate(Ease ease, float t) {
  // Written as a negation so that NaN also gives 0.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // Both halves meet at 0.5; for t = 0.75 the second gives 1 - 0.5 * 0.5 / 2 = 0.875.
      return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      const float u = 2 - 2 * t;
      return t < 0.5f ? 4 * t * t * t : 1 - u * u * u / 2;
    }
    case Ease::InSine:
      return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
      return std::sin(t * Pi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(Pi * t)) / 2;
  }
  // Reached only by a value outside the enumerators, which is treated as linear.
  return t;
}

}  // namespace touchline::platform
