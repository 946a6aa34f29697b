#pragma once

#include <string_view>

#include "platform/runtime/SingletonComponent.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerHandlers.h"

namespace touchline::platform {
class Transform;
}

namespace touchline {

// Turns the player wheel: dragging up or down turns it in the screen plane, a release keeps it
// turning for a moment, and it then snaps to the nearest card slot (30 degrees). Receives the
// pointer events of the area it covers.
class Carousel : public platform::SingletonComponent<Carousel>,
                 public platform::PointerDownHandler,
                 public platform::BeginDragHandler,
                 public platform::DragHandler,
                 public platform::EndDragHandler {
 public:
  static constexpr float SlotDegrees = 30;
  static constexpr float MaxDragStep = 60;
  static constexpr float DegreesPerPixel = 0.1f;
  static constexpr float VelocityScale = 300;
  static constexpr float MaxVelocity = 30;
  static constexpr float FastVelocity = 27;
  static constexpr float SnapSeconds = 0.25f;
  static constexpr float AutoRotateDegrees = 0.5f;
  static constexpr float AutoRotateSeconds = 0.5f;
  // The release velocity that turns the wheel by exactly one slot (the slow spin turns by
  // twice the velocity).
  static constexpr float OneSlotVelocity = SlotDegrees / 2;

  std::string_view TypeName() const override { return "Carousel"; }
  void WriteState(platform::StateWriter& writer) const override;

  // The ring, set in the scene; the cards are its children.
  platform::Transform* wheel = nullptr;
  // Direction of the latest turn: true = clockwise (the angle decreasing).
  bool SpinningClockwise = false;
  float startPointerY = 0;
  float endPointerY = 0;
  float startDragTime = 0;
  float endDragTime = 0;
  platform::Tween rotationTween;
  platform::Tween autoRotateAdjustTween;
  // Set in the scene: the wheel's children turn back by the wheel's angle as it turns, so
  // their texts stay level while they ride the ring.
  bool keepCardsUpright = false;

  // The wheel's angle about the screen axis, 0 to 360.
  float CurrentRotation() const;
  // Angle 0 at once (the other axes unchanged).
  void Reset();
  // A half-degree nudge counter-clockwise, kept in neither handle.
  void AutoRotate();
  // The inertial spin after a release, followed by the snap.
  void FinishDrag(float velocity);
  // One slot either way from the keyboard: what a drag does at its start and at its release,
  // with the spin that turns one slot, so the same snap ends it.
  void TurnOneSlot(bool clockwise);

  void OnPointerDown(const platform::PointerEventData& data) override;
  void OnBeginDrag(const platform::PointerEventData& data) override;
  void OnDrag(const platform::PointerEventData& data) override;
  void OnEndDrag(const platform::PointerEventData& data) override;

 protected:
  void LateUpdate() override;

 private:
  // Levels the cards after each step of a tween of the wheel (tweens advance after LateUpdate).
  void LevelWithTween(platform::Tween& tween);
  void KeepCardsUpright();
  void StartTurning();
  void TurnBy(float degrees);
  void Snap();
};

}  // namespace touchline
