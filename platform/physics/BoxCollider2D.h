#pragma once

#include "platform/physics/Collider2D.h"

namespace touchline::platform {

// A rectangle of `Size` around the offset that turns, scales and moves with its object.
class BoxCollider2D final : public Collider2D {
 public:
  Vector2 Size() const { return size; }
  void SetSize(Vector2 value) { size = value; }

  Shape2D WorldShape() const override;
  std::string_view TypeName() const override { return "BoxCollider2D"; }

 private:
  Vector2 size{1, 1};
};

}  // namespace touchline::platform
