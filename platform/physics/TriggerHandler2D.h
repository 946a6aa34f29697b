#pragma once

namespace touchline::platform {

class Collider2D;

// Implemented by components that want to hear about 2D trigger contacts of their object's
// colliders; `other` is the collider on the far side of the contact.
class TriggerHandler2D {
 public:
  virtual ~TriggerHandler2D() = default;
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace touchline::platform
