#pragma once

#include <cmath>
#include <cstddef>

#include "platform/runtime/Math.h"

namespace touchline::scenes {

// The ring both card wheels ride: twelve slots 30 degrees apart, slot j at -30 * j degrees from
// slot 0. `Geometry` names its Radius and FirstCardDegrees (where slot 0 points at rest).
template <class Geometry>
struct CardRing {
  static constexpr float SlotDegrees = 30;

  // Angle of slot j from the ring's centre at rest.
  static constexpr float CardDegrees(std::size_t j) {
    return Geometry::FirstCardDegrees - SlotDegrees * static_cast<float>(j);
  }
  static platform::Vector2 OnRing(float degrees) {
    const float radians = degrees * platform::DegToRad;
    return {Geometry::Radius * std::cos(radians), Geometry::Radius * std::sin(radians)};
  }
};

}  // namespace touchline::scenes
