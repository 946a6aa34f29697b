#include "module/match/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include "module/match/ui/PlayerHighlightCard.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace touchline {

float Carousel::CurrentRotation() const {
  return wheel != nullptr ? wheel->LocalEulerAngles().z : 0;
}

void Carousel::Reset() {
  if (wheel == nullptr) return;
  const platform::Vector3 angles = wheel->LocalEulerAngles();
  wheel->SetLocalEulerAngles({angles.x, angles.y, 0});
}

void Carousel::AutoRotate() {
  if (wheel != nullptr) {
    platform::Tween nudge =
        platform::RotateZTo(*wheel, CurrentRotation() + AutoRotateDegrees, AutoRotateSeconds);
    LevelWithTween(nudge);
  }
  SpinningClockwise = false;
}

void Carousel::LateUpdate() {
  KeepCardsUpright();
}

void Carousel::LevelWithTween(platform::Tween& tween) {
  if (!keepCardsUpright) return;
  auto self = platform::MakeWeak(*this);
  tween.OnUpdate([self] {
    Carousel* carousel = self.Get();
    if (carousel != nullptr && !carousel->IsDestroyed()) carousel->KeepCardsUpright();
  });
}

void Carousel::KeepCardsUpright() {
  if (!keepCardsUpright || wheel == nullptr) return;
  const platform::Quaternion level = platform::Quaternion::Euler(0, 0, -CurrentRotation());
  for (platform::Object* card : wheel->GetObject().Children()) {
    card->GetTransform().SetLocalRotation(level);
  }
}

void Carousel::TurnBy(float degrees) {
  if (wheel != nullptr) wheel->Rotate({0, 0, degrees});
}

void Carousel::OnPointerDown(const platform::PointerEventData&) {
  autoRotateAdjustTween.Stop();
}

void Carousel::StartTurning() {
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime())) {
    card->VoteButtonSetActive(false);
    card->SpinningStart();
  }
  // Stopped without completing, so no snap follows a stopped spin.
  autoRotateAdjustTween.Stop();
  rotationTween.Stop();
}

void Carousel::OnBeginDrag(const platform::PointerEventData& data) {
  StartTurning();
  startPointerY = data.position.y;
  startDragTime = static_cast<float>(GetRuntime().Time());
}

void Carousel::OnDrag(const platform::PointerEventData& data) {
  // The amount follows the whole movement, the direction only its vertical part.
  const float step = std::min(data.delta.Length(), MaxDragStep) * DegreesPerPixel;
  if (data.delta.y > 0) {
    TurnBy(-step);
    SpinningClockwise = true;
  } else if (data.delta.y < 0) {
    TurnBy(step);
    SpinningClockwise = false;
  }
}

void Carousel::OnEndDrag(const platform::PointerEventData& data) {
  endPointerY = data.position.y;
  endDragTime = static_cast<float>(GetRuntime().Time());
  float velocity = (endPointerY - startPointerY) / ((endDragTime - startDragTime) * VelocityScale);
  // No vertical movement in no time gives no number: no spin.
  velocity = std::isnan(velocity) ? 0 : std::clamp(velocity, -MaxVelocity, MaxVelocity);
  FinishDrag(-velocity);
}

void Carousel::FinishDrag(float velocity) {
  if (std::abs(velocity) < 1) velocity = 0;
  // The load zone reads the direction as the cards cross it: a release whose last movement
  // went the other way must not leave the spin marked with that way.
  if (velocity != 0) SpinningClockwise = velocity < 0;
  const bool fast = std::abs(velocity) > FastVelocity;
  const float target = CurrentRotation() + velocity * (fast ? 4.0f : 2.0f);
  if (wheel == nullptr) return;
  rotationTween = platform::RotateZTo(*wheel, target, fast ? 0.75f : 0.25f);
  LevelWithTween(rotationTween);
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
  autoRotateAdjustTween = platform::RotateZTo(*wheel, target, SnapSeconds);
  LevelWithTween(autoRotateAdjustTween);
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
