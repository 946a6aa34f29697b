#pragma once

#include <string_view>

#include "module/match/ui/AllResultCarousel.h"
#include "module/match/ui/CardLoadZone.h"
#include "module/match/ui/MatchCardView.h"

namespace touchline {

// The results wheel's load zone: each match card passing it asks the results screen for the
// next finished match in the direction of the turn.
class MatchCardDataTrigger : public CardLoadZone<MatchCardView, AllResultCarousel> {
 public:
  std::string_view TypeName() const override { return "MatchCardDataTrigger"; }
};

}  // namespace touchline
