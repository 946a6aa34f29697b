#include "module/match/ui/Carousel.h"

#include <cmath>

#include "module/match/ui/PlayerHighlightCard.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"

namespace touchline {

void Carousel::OnTurningStarts() {
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime())) {
    card->VoteButtonSetActive(false);
    card->SpinningStart();
  }
}

void Carousel::FinishDrag(float velocity) {
  if (std::abs(velocity) < 1) velocity = 0;
  // The load zone reads the direction as the cards cross it: a release whose last movement
  // went the other way must not leave the spin marked with that way.
  if (velocity != 0) SpinningClockwise = velocity < 0;
  const bool fast = std::abs(velocity) > FastVelocity;
  const float target = CurrentRotation() + velocity * (fast ? 4.0f : 2.0f);
  if (wheel == nullptr) return;
  rotationTween = RotateTo(target, fast ? 0.75f : 0.25f);
  auto self = platform::MakeWeak(*this);
  rotationTween.SetEase(platform::Ease::OutCubic).OnComplete([self] {
    Carousel* carousel = self.Get();
    if (carousel != nullptr && !carousel->IsDestroyed()) carousel->Snap();
  });
}

void Carousel::Snap() {
  if (wheel == nullptr) return;
  const float angle = CurrentRotation();
  const float r = std::fmod(angle, SlotDegrees);
  float target = angle;
  if (r > SlotDegrees / 2) {
    target = angle + (SlotDegrees - r);
    SpinningClockwise = false;
  } else if (r < SlotDegrees / 2) {
    target = angle - r;
    SpinningClockwise = true;
  } else {
    return;  // halfway between two slots: left there
  }
  autoRotateAdjustTween = RotateTo(target, SnapSeconds);
  // The button comes back at the start of the snap, while the wheel still moves.
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime())) {
    card->SpinningStop();
    card->VoteButtonSetActive(true);
  }
}

void Carousel::TurnOneSlot(bool clockwise) {
  StartTurning();
  FinishDrag(clockwise ? -OneSlotVelocity : OneSlotVelocity);
}

void Carousel::WriteState(platform::StateWriter& writer) const {
  writer.Field("rotation", CurrentRotation());
  writer.Field("spinningClockwise", SpinningClockwise);
  writer.Field("spinning", rotationTween.IsRunning());
  writer.Field("snapping", autoRotateAdjustTween.IsRunning());
}

}  // namespace touchline
