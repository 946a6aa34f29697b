#pragma once

#include <cstdint>
#include <random>

namespace touchline::platform {

// The run's random numbers. One source lives in the process context
// (`runtime.GetContext().Get<Random>()`), seeded from the system at first use; a test seeds it to
// replay a sequence.
class Random {
 public:
  Random();

  void Seed(std::uint32_t seed) { engine.seed(seed); }
  // Uniform in [a, b] with both ends reachable; the bounds may come in either order.
  float Range(float a, float b);

 private:
  std::mt19937 engine;
};

}  // namespace touchline::platform
