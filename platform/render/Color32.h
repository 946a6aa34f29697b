#pragma once

#include <cstdint>

namespace touchline::platform {

// One RGBA8 pixel as textures store it.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace touchline::platform
