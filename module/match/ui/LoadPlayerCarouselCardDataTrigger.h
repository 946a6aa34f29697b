#pragma once

#include <string_view>

#include "module/match/ui/CardLoadZone.h"
#include "module/match/ui/Carousel.h"
#include "module/match/ui/PlayerCarouselCardView.h"

namespace touchline {

// The player wheel's load zone: each card passing it asks the voting screen for the next player
// in the direction of the turn.
class LoadPlayerCarouselCardDataTrigger : public CardLoadZone<PlayerCarouselCardView, Carousel> {
 public:
  std::string_view TypeName() const override { return "LoadPlayerCarouselCardDataTrigger"; }
};

}  // namespace touchline
