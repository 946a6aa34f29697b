/*
 * Turns vertical drags into rotation of the ring and hands the release velocity to the subclass
 * through SpinOut. A drag runs through OnBeginDrag, OnDrag and OnEndDrag, which share the start
 * position and time, and each asks TakesDrags again. Upward movement lowers the angle, which
 * counts as clockwise.
 */
#include "module/match/ui/CardWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace touchline {

float CardWheel::CurrentRotation() const {
  return wheel != nullptr ? wheel->LocalEulerAngles().z : 0;
}

void CardWheel::Reset() {
  if (wheel == nullptr) return;
  const platform::Vector3 angles = wheel->LocalEulerAngles();
  wheel->SetLocalEulerAngles({angles.x, angles.y, 0});
}

void CardWheel::AutoRotate() {
  RotateTo(CurrentRotation() + AutoRotateDegrees, AutoRotateSeconds);
  SpinningClockwise = false;
}

void CardWheel::LateUpdate() {
  KeepCardsUpright();
}

platform::Tween CardWheel::RotateTo(float degrees, float seconds) {
  if (wheel == nullptr) return {};
  platform::Tween tween = platform::RotateZTo(*wheel, degrees, seconds);
  if (keepCardsUpright) {
    // Tweens advance after LateUpdate, so the cards are levelled after each of its steps.
    auto self = platform::MakeWeak(*this);
    // The tween may outlive this component, hence the weak reference.
    tween.OnUpdate([self] {
      CardWheel* carousel = self.Get();
      if (carousel != nullptr && !carousel->IsDestroyed()) carousel->KeepCardsUpright();
    });
  }
  return tween;
}

void CardWheel::KeepCardsUpright() {
  if (!keepCardsUpright || wheel == nullptr) return;
  // Cancels the ring's angle: at 30 degrees each child gets a local -30, which adds up to level.
  const platform::Quaternion level = platform::Quaternion::Euler(0, 0, -CurrentRotation());
  for (platform::Object* card : wheel->GetObject().Children()) {
    card->GetTransform().SetLocalRotation(level);
  }
}

void CardWheel::TurnBy(float degrees) {
  if (wheel != nullptr) wheel->Rotate({0, 0, degrees});
}

// A touch stops only the adjustment; a running spin goes on until a drag begins.
void CardWheel::OnPointerDown(const platform::PointerEventData&) {
  autoRotateAdjustTween.Stop();
}

void CardWheel::StartTurning() {
  OnTurningStarts();
  autoRotateAdjustTween.Stop();
  rotationTween.Stop();
}

void CardWheel::OnBeginDrag(const platform::PointerEventData& data) {
  if (!TakesDrags()) return;
  StartTurning();
  startPointerY = data.position.y;
  startDragTime = static_cast<float>(GetRuntime().Time());
}

void CardWheel::OnDrag(const platform::PointerEventData& data) {
  if (!TakesDrags()) return;
  // The amount follows the whole movement, the direction only its vertical part.
  const float step = std::min(data.delta.Length(), MaxDragStep) * DegreesPerPixel;
  // A delta of (3, 4) has length 5 and turns the ring by 0.5 degrees; the cap limits one event to
  // 6. A purely horizontal move changes neither angle nor direction.
  if (data.delta.y > 0) {
    TurnBy(-step);
    SpinningClockwise = true;
  } else if (data.delta.y < 0) {
    TurnBy(step);
    SpinningClockwise = false;
  }
}

void CardWheel::OnEndDrag(const platform::PointerEventData& data) {
  if (!TakesDrags()) return;
  endPointerY = data.position.y;
  endDragTime = static_cast<float>(GetRuntime().Time());
  // 300 pixels upward in 0.5 seconds gives 300 / (0.5 * 300) = 2, passed on as -2. Movement in
  // zero time gives infinity, which the clamp turns into 30 or -30.
  float velocity = (endPointerY - startPointerY) / ((endDragTime - startDragTime) * VelocityScale);
  // No vertical movement in no time gives no number: no spin.
  velocity = std::isnan(velocity) ? 0 : std::clamp(velocity, -MaxVelocity, MaxVelocity);
  dragVelocity = velocity;
  SpinOut(-velocity);
}

}  // namespace touchline
