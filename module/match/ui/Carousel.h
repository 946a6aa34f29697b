#pragma once

#include <string_view>

#include "module/match/ui/CardWheel.h"
#include "platform/runtime/SingletonComponent.h"

namespace touchline {

// Turns the player wheel: dragging up or down turns it in the screen plane, a release keeps it
// turning for a moment, and it then snaps to the nearest card slot (30 degrees).
class Carousel : public platform::SingletonComponent<Carousel, CardWheel> {
 public:
  static constexpr float SlotDegrees = 30;
  static constexpr float FastVelocity = 27;
  static constexpr float SnapSeconds = 0.25f;
  // The release velocity that turns the wheel by exactly one slot (the slow spin turns by
  // twice the velocity).
  static constexpr float OneSlotVelocity = SlotDegrees / 2;

  std::string_view TypeName() const override { return "Carousel"; }
  void WriteState(platform::StateWriter& writer) const override;

  // The inertial spin after a release, followed by the snap.
  void FinishDrag(float velocity);
  // One slot either way from the keyboard: what a drag does at its start and at its release,
  // with the spin that turns one slot, so the same snap ends it.
  void TurnOneSlot(bool clockwise);

 protected:
  void OnTurningStarts() override;
  void SpinOut(float velocity) override { FinishDrag(velocity); }

 private:
  void Snap();
};

}  // namespace touchline
