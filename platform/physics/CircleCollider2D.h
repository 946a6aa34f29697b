#pragma once

#include "platform/physics/Collider2D.h"

namespace touchline::platform {

// A circle around the offset; it grows with the larger of its object's x and y scale.
class CircleCollider2D final : public Collider2D {
 public:
  float Radius() const { return radius; }
  void SetRadius(float value) { radius = value; }

  Shape2D WorldShape() const override;
  std::string_view TypeName() const override { return "CircleCollider2D"; }

 private:
  float radius = 0.5f;
};

}  // namespace touchline::platform
