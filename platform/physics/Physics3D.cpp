/*
 * Answers raycasts against the registered 3D colliders and tracks which of them are inside each
 * trigger volume. On a fixed step Update() compares a volume's old and new occupants and only
 * queues events; delivery starts when all volumes are done, exits before enters. Subscribers may
 * disable colliders or volumes while they are being told, so Unregister() delivers the exits still
 * queued for the leaving side, and enters are checked against the live lists again. Colliders and
 * volumes share one serial counter, and the serials serve as keys.
 */
#include "platform/physics/Physics3D.h"

#include <algorithm>

#include "platform/physics/BoxTriggerVolume.h"
#include "platform/physics/Collider3D.h"
#include "platform/runtime/Object.h"

namespace touchline::platform {

namespace {

bool Leaving(const Component& component) {
  return component.IsDestroyed() || component.GetObject().IsDestroyed();
}

// A layer outside 0 to 31 matches no mask, not even AllLayers; the range test also keeps the shift
// defined. Layer 2 needs bit 2, so mask 4 accepts it.
bool OnLayer(const Object& object, LayerMask mask) {
  const int layer = object.Layer();
  return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

}  // namespace

Physics3D::Physics3D(Runtime& /*runtime*/) {}

void Physics3D::Register(Collider3D& collider) {
  collider.serial = nextSerial++;
  colliders.push_back(&collider);
}

void Physics3D::Register(BoxTriggerVolume& volume) {
  volume.serial = nextSerial++;
  volumes.push_back(&volume);
}

void Physics3D::Unregister(Collider3D& collider) {
  auto at = std::find(colliders.begin(), colliders.end(), &collider);
  if (at == colliders.end()) return;
  colliders.erase(at);
  FlushExits(nullptr, &collider);
  // Subscribers may disable volumes meanwhile, so search afresh after every exit.
  for (bool more = true; more;) {
    more = false;
    for (BoxTriggerVolume* volume : volumes) {
      auto occupant = std::find_if(volume->occupants.begin(), volume->occupants.end(),
                                   [&](const auto& o) { return o.collider == &collider; });
      if (occupant == volume->occupants.end()) continue;
      // Read and erased before raising, since the subscriber may change this list. An occupant
      // whose enter was never delivered leaves silently.
      const bool announced = occupant->announced;
      volume->occupants.erase(occupant);
      if (announced) volume->ColliderExited.Raise(collider);
      more = true;
      break;
    }
  }
}

void Physics3D::Unregister(BoxTriggerVolume& volume) {
  auto at = std::find(volumes.begin(), volumes.end(), &volume);
  if (at == volumes.end()) return;
  volumes.erase(at);
  FlushExits(&volume, nullptr);
  while (!volume.occupants.empty()) {
    const auto occupant = volume.occupants.front();
    volume.occupants.erase(volume.occupants.begin());
    if (occupant.announced) volume.ColliderExited.Raise(*occupant.collider);
  }
}

std::optional<RaycastHit> Physics3D::Raycast(const Ray& ray, float maxDistance,
                                             LayerMask mask) const {
  std::optional<RaycastHit> nearest;
  for (const Collider3D* collider : colliders) {
    if (Leaving(*collider) || !OnLayer(collider->GetObject(), mask)) continue;
    // Each nearer hit shortens the reach for the rest: after a hit at 8, only one nearer than 8
    // can replace it. At equal distance the collider registered first stays.
    const float reach = nearest ? nearest->Distance : maxDistance;
    if (auto hit = collider->Raycast(ray, reach); hit && (!nearest || hit->Distance < reach)) {
      nearest = hit;
    }
  }
  return nearest;
}

void Physics3D::FixedStep(float /*step*/) {
  pending.clear();
  for (BoxTriggerVolume* volume : volumes) Update(*volume);
  // Subscribers only mark events as delivered, never add any, so indices stay valid.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (!pending[i].enter) Deliver(pending[i]);
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].enter) Deliver(pending[i]);
  }
  pending.clear();
}

void Physics3D::Update(BoxTriggerVolume& volume) {
  volume.found.clear();
  // A leaving volume finds nothing, so its announced occupants all exit in the merge below.
  if (!Leaving(volume)) {
    const OrientedBox box = volume.WorldBox();
    for (Collider3D* collider : colliders) {
      const Object& object = collider->GetObject();
      if (&object == &volume.GetObject() || Leaving(*collider)) continue;
      if (!volume.colliderTag.empty() && object.Tag() != volume.colliderTag) continue;
      if (collider->Overlaps(box)) volume.found.push_back({collider, collider->serial});
    }
  }
  // Both lists are in key order: merge them.
  auto& old = volume.occupants;
  std::size_t oldIndex = 0;
  // With old keys 2 and 5, both announced, and found keys 3 and 5, key 2 queues an exit, 3 an
  // enter, and 5 keeps its flag and queues nothing.
  for (auto& now : volume.found) {
    while (oldIndex < old.size() && old[oldIndex].key < now.key) {
      const auto& gone = old[oldIndex++];
      if (gone.announced) {
        pending.push_back({false, &volume, gone.collider, volume.serial, gone.key});
      }
    }
    if (oldIndex < old.size() && old[oldIndex].key == now.key) {
      now.announced = old[oldIndex++].announced;
    }
    if (!now.announced) pending.push_back({true, &volume, now.collider, volume.serial, now.key});
  }
  for (; oldIndex < old.size(); ++oldIndex) {
    const auto& gone = old[oldIndex];
    if (gone.announced) pending.push_back({false, &volume, gone.collider, volume.serial, gone.key});
  }
  old.swap(volume.found);
}

BoxTriggerVolume* Physics3D::FindVolume(std::uint64_t key) const {
  auto at = std::find_if(volumes.begin(), volumes.end(),
                         [&](const BoxTriggerVolume* v) { return v->serial == key; });
  return at == volumes.end() ? nullptr : *at;
}

void Physics3D::Deliver(Pending& event) {
  if (!event.due) return;
  // Cleared before raising, so that a nested FlushExits() cannot deliver the same exit again.
  event.due = false;
  if (!event.enter) {
    // An exit can use the stored pointers, because Unregister() flushes it before either side
    // goes. An enter is looked up by key instead, which a side registered again no longer matches.
    event.volume->ColliderExited.Raise(*event.collider);
    return;
  }
  // The volume or the collider may have left since the step looked.
  BoxTriggerVolume* volume = FindVolume(event.volumeKey);
  if (volume == nullptr) return;
  auto occupant = std::find_if(volume->occupants.begin(), volume->occupants.end(),
                               [&](const auto& o) { return o.key == event.colliderKey; });
  if (occupant == volume->occupants.end() || occupant->announced) return;
  // Set before raising, so that an Unregister() from the subscriber sees that an exit is owed.
  occupant->announced = true;
  volume->ColliderEntered.Raise(*event.collider);
}

void Physics3D::FlushExits(const BoxTriggerVolume* volume, const Collider3D* collider) {
  for (Pending& event : pending) {
    if (!event.enter && (event.volume == volume || event.collider == collider)) Deliver(event);
  }
}

}  // namespace touchline::platform
