/*
 * Raises LoadDataTrigger with a player card when its collider enters the zone, and once more if
 * the wheel's direction has changed by the time the card leaves. The direction at the latest entry
 * is kept in spinningState, one value shared by whichever cards pass.
 */
#include "module/match/ui/LoadPlayerCarouselCardDataTrigger.h"

#include "module/match/ui/Carousel.h"
#include "module/match/ui/PlayerCarouselCardView.h"
#include "platform/json/StateWriter.h"
#include "platform/physics/Collider2D.h"

namespace touchline {

bool LoadPlayerCarouselCardDataTrigger::SpinningClockwise() const {
  // Without a wheel the direction reads as false, the same as turning the other way.
  const Carousel* wheel = Carousel::Instance(GetRuntime());
  return wheel != nullptr && wheel->SpinningClockwise;
}

void LoadPlayerCarouselCardDataTrigger::OnTriggerEnter2D(platform::Collider2D& other) {
  auto* card = other.GetComponent<PlayerCarouselCardView>();
  if (card == nullptr) return;
  spinningState = SpinningClockwise();
  LoadDataTrigger.Raise(*card);
}

void LoadPlayerCarouselCardDataTrigger::OnTriggerExit2D(platform::Collider2D& other) {
  // A card turned back out of the zone the way it came needs the data of the new direction.
  auto* card = other.GetComponent<PlayerCarouselCardView>();
  // A card that entered clockwise (true) and leaves while the wheel turns back (false) raises
  // again; an unchanged direction raises nothing.
  if (card != nullptr && SpinningClockwise() != spinningState) LoadDataTrigger.Raise(*card);
}

void LoadPlayerCarouselCardDataTrigger::WriteState(platform::StateWriter& writer) const {
  writer.Field("spinningState", spinningState);
}

}  // namespace touchline
