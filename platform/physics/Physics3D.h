#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/runtime/RuntimeSystem.h"

namespace touchline::platform {

class BoxTriggerVolume;
class Collider3D;
class Runtime;

// The 3D colliders and trigger volumes of a run: raycasts at any time, and once per fixed
// step the volumes' contents. Exits of a step are reported before its enters, each in the
// order volumes and colliders were enabled.
class Physics3D final : public RuntimeSystem {
 public:
  explicit Physics3D(Runtime& runtime);

  void FixedStep(float step) override;

  // The nearest collider on a layer in `mask` that the ray meets within `maxDistance`.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Unbounded,
                                    LayerMask mask = AllLayers) const;

 private:
  friend class BoxTriggerVolume;
  friend class Collider3D;

  struct Pending {
    bool enter;
    BoxTriggerVolume* volume;
    Collider3D* collider;
    std::uint64_t volumeKey;
    std::uint64_t colliderKey;
    bool due = true;
  };

  void Register(Collider3D& collider);
  void Unregister(Collider3D& collider);
  void Register(BoxTriggerVolume& volume);
  void Unregister(BoxTriggerVolume& volume);

  void Update(BoxTriggerVolume& volume);
  void Deliver(Pending& event);
  // Delivers the exits of this step that involve `volume` or `collider` now.
  void FlushExits(const BoxTriggerVolume* volume, const Collider3D* collider);
  BoxTriggerVolume* FindVolume(std::uint64_t key) const;

  std::uint64_t nextSerial = 1;
  std::vector<Collider3D*> colliders;
  std::vector<BoxTriggerVolume*> volumes;
  std::vector<Pending> pending;
};

}  // namespace touchline::platform
