#include "platform/runtime/Random.h"

#include <algorithm>

namespace touchline::platform {

Random::Random() : engine(std::random_device{}()) {}

float Random::Range(float a, float b) {
  // 2^24 + 1 equally likely steps from a to b: both ends are among them, and the steps are as
  // fine as a float's mantissa.
  constexpr std::uint32_t Steps = 1u << 24;
  const std::uint32_t step = std::uniform_int_distribution<std::uint32_t>(0, Steps)(engine);
  if (step == Steps) return b;
  const float value = a + (b - a) * (static_cast<float>(step) / static_cast<float>(Steps));
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace touchline::platform
