#pragma once

#include <cstdint>
#include <string_view>

#include "platform/physics/Shape2D.h"
#include "platform/runtime/Component.h"

namespace touchline::platform {

class Physics2D;

// Base of the 2D colliders: a shape on the x/y plane of its object's world transform, taking
// part in trigger contacts while it is active and enabled.
class Collider2D : public Component {
 public:
  bool IsTrigger() const { return trigger; }
  void SetTrigger(bool value) { trigger = value; }
  // Centre of the shape in the object's local space.
  Vector2 Offset() const { return offset; }
  void SetOffset(Vector2 value) { offset = value; }

  virtual Shape2D WorldShape() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;

  Physics2D* system = nullptr;
  std::uint64_t serial = 0;
  bool trigger = false;
  Vector2 offset;
};

}  // namespace touchline::platform
