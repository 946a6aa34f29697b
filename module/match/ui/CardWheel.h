#pragma once

#include "platform/runtime/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerHandlers.h"

namespace touchline::platform {
class Transform;
}

namespace touchline {

// A ring of cards that turns in the screen plane under vertical drags, as the player wheel and
// the results wheel do: a drag turns it by a tenth of a degree per pixel of movement, and the
// release velocity goes to the wheel's own spin-out. Receives the pointer events of the area it
// covers.
class CardWheel : public platform::Component,
                  public platform::PointerDownHandler,
                  public platform::BeginDragHandler,
                  public platform::DragHandler,
                  public platform::EndDragHandler {
 public:
  static constexpr float MaxDragStep = 60;
  static constexpr float DegreesPerPixel = 0.1f;
  static constexpr float VelocityScale = 300;
  static constexpr float MaxVelocity = 30;
  static constexpr float AutoRotateDegrees = 0.5f;
  static constexpr float AutoRotateSeconds = 0.5f;

  // The ring, set in the scene; the cards are its children.
  platform::Transform* wheel = nullptr;
  // Direction of the latest turn: true = clockwise (the angle decreasing).
  bool SpinningClockwise = false;
  float startPointerY = 0;
  float endPointerY = 0;
  float startDragTime = 0;
  float endDragTime = 0;
  // The velocity of the last release, before its sign is turned for the spin-out.
  float dragVelocity = 0;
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

  void OnPointerDown(const platform::PointerEventData& data) override;
  void OnBeginDrag(const platform::PointerEventData& data) override;
  void OnDrag(const platform::PointerEventData& data) override;
  void OnEndDrag(const platform::PointerEventData& data) override;

 protected:
  // Whether drags turn the wheel now.
  virtual bool TakesDrags() const { return true; }
  // A drag (or a keyboard turn) begins; called before the running tweens stop.
  virtual void OnTurningStarts() {}
  // What the wheel does after a release, with the velocity in degrees per frame-second unit
  // (negative turns clockwise).
  virtual void SpinOut(float velocity) = 0;

  void LateUpdate() override;

  // Stops the spin and the adjustment where they are, without completing them.
  void StartTurning();
  // Tweens the rotation to `degrees` the shortest way, keeping the cards level as it goes.
  platform::Tween RotateTo(float degrees, float seconds);
  void KeepCardsUpright();

 private:
  void TurnBy(float degrees);
};

}  // namespace touchline
