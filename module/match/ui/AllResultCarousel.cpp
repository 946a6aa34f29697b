/*
 * Turns drags, releases and single-card steps into rotations of the wheel: a turn either sets the
 * angle at once or runs as a tween that slows towards its end.
 */
#include "module/match/ui/AllResultCarousel.h"

#include <cmath>

#include "platform/json/StateWriter.h"
#include "platform/runtime/Transform.h"

namespace touchline {

void AllResultCarousel::OnDrag(const platform::PointerEventData& data) {
  // The base comes first, so that the copy below takes the direction as it stands after this drag.
  CardWheel::OnDrag(data);
  isDraggingUp = SpinningClockwise;
}

void AllResultCarousel::SpinOut(float velocity) {
  if (std::abs(velocity) < MinSpinVelocity || wheel == nullptr) return;
  rotationTween = RotateTo(CurrentRotation() + SpinDegreesPerVelocity * velocity, SpinSeconds);
  rotationTween.SetEase(platform::Ease::OutCubic);
}

void AllResultCarousel::RotateCarouselToAngle(float angle) {
  if (wheel == nullptr) return;
  const platform::Vector3 angles = wheel->LocalEulerAngles();
  wheel->SetLocalEulerAngles({angles.x, angles.y, angle});
  KeepCardsUpright();
}

void AllResultCarousel::TurnOneCard(bool clockwise) {
  if (IsFixedRotation) return;
  StartTurning();
  SpinningClockwise = clockwise;
  isDraggingUp = clockwise;
  // The release velocity that yields one card: 30 / 5 = 6, which SpinOut turns back into 30
  // degrees, negative for clockwise. It lies above MinSpinVelocity, so the step is not dropped as
  // too slow.
  const float velocity = CardDegrees / SpinDegreesPerVelocity;
  SpinOut(clockwise ? -velocity : velocity);
}

void AllResultCarousel::WriteState(platform::StateWriter& writer) const {
  writer.Field("rotation", CurrentRotation());
  writer.Field("isFixedRotation", IsFixedRotation);
  writer.Field("spinningClockwise", SpinningClockwise);
  writer.Field("spinning", rotationTween.IsRunning());
}

}  // namespace touchline
