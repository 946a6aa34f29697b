#pragma once

#include <optional>
#include <string>

namespace touchline {

// A screen's width:height reduced to the smallest whole-number pair that matches it to two
// decimals (1080 x 1920 is 9:16). Pictures are chosen per device class from it.
struct AspectRatio {
  int width = 0;
  int height = 0;

  // nullopt when the screen has no ratio (a zero or negative side).
  static std::optional<AspectRatio> GetAspectRatio(int screenWidth, int screenHeight);

  // width / height in single precision.
  float Value() const { return static_cast<float>(width) / static_cast<float>(height); }
  // "9:16".
  std::string ToString() const;

  friend bool operator==(const AspectRatio&, const AspectRatio&) = default;
};

}  // namespace touchline
