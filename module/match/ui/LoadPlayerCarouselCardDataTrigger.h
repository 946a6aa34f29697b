#pragma once

#include <string_view>

#include "platform/physics/TriggerHandler2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace touchline {

class PlayerCarouselCardView;

// The fixed zone that the wheel's cards cross as it turns: each card passing it asks the voting
// screen for the next player in the direction of the turn, so twelve cards can show a list of
// any length.
class LoadPlayerCarouselCardDataTrigger : public platform::Component,
                                          public platform::TriggerHandler2D {
 public:
  std::string_view TypeName() const override { return "LoadPlayerCarouselCardDataTrigger"; }
  void WriteState(platform::StateWriter& writer) const override;

  platform::Event<PlayerCarouselCardView&> LoadDataTrigger;
  // The wheel's direction when the last card entered.
  bool spinningState = false;

  void OnTriggerEnter2D(platform::Collider2D& other) override;
  void OnTriggerExit2D(platform::Collider2D& other) override;

 private:
  bool SpinningClockwise() const;
};

}  // namespace touchline
