#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/OrientedBox.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {

class Collider3D;
class Physics3D;

// A box in its object's local space that reports 3D colliders of other objects coming in and
// going out, checked every fixed step. Only colliders whose object carries ColliderTag count
// (every collider when it is empty). A collider that is disabled or deactivated inside the
// box, or a volume that is disabled around one, reports the exit at once.
class BoxTriggerVolume final : public Component {
 public:
  Vector3 Center() const { return center; }
  void SetCenter(Vector3 value) { center = value; }
  Vector3 Size() const { return size; }
  void SetSize(Vector3 value) { size = value; }
  const std::string& ColliderTag() const { return colliderTag; }
  void SetColliderTag(std::string value) { colliderTag = std::move(value); }

  OrientedBox WorldBox() const;
  // The world point lies in the box (its faces included).
  bool ContainsPoint(Vector3 world) const { return WorldBox().Contains(world); }
  // The collider was reported as inside and has not left.
  bool IsInside(const Collider3D& collider) const;

  Event<Collider3D&> ColliderEntered;
  Event<Collider3D&> ColliderExited;

  std::string_view TypeName() const override { return "BoxTriggerVolume"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics3D;

  struct Occupant {
    Collider3D* collider;
    std::uint64_t key;
    bool announced = false;
  };

  Physics3D* system = nullptr;
  std::uint64_t serial = 0;
  std::vector<Occupant> occupants;  // sorted by key
  std::vector<Occupant> found;
  Vector3 center;
  Vector3 size{1, 1, 1};
  std::string colliderTag;
};

}  // namespace touchline::platform
