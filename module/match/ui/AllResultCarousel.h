#pragma once

#include <string_view>

#include "module/match/ui/CardWheel.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"

namespace touchline {

// Turns the results wheel: a vertical drag turns it, a release lets it spin out for a second,
// and it rests wherever that leaves it (no card slot to snap to). Drags do nothing while the
// rotation is fixed (three finished matches or fewer).
class AllResultCarousel : public platform::SingletonComponent<AllResultCarousel, CardWheel> {
 public:
  static constexpr float SpinDegreesPerVelocity = 5;
  static constexpr float SpinSeconds = 1;
  // Slower releases do not spin the wheel.
  static constexpr float MinSpinVelocity = 0.3f;
  static constexpr float CardDegrees = 30;

  std::string_view TypeName() const override { return "AllResultCarousel"; }
  void WriteState(platform::StateWriter& writer) const override;

  // Never raised; there for scenes that listen for the end of a drag.
  platform::Event<> DragComplete;
  bool IsFixedRotation = false;
  // The direction of the last drag; the same as SpinningClockwise.
  bool isDraggingUp = false;

  void OnDrag(const platform::PointerEventData& data) override;

  void RotateCarouselToAngle(float angle);
  // One card's worth of turn, as a release would give it (the keyboard's Up and Down).
  void TurnOneCard(bool clockwise);

 protected:
  bool TakesDrags() const override { return !IsFixedRotation; }
  void SpinOut(float velocity) override;
};

}  // namespace touchline
