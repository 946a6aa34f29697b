#pragma once

#include "platform/json/StateWriter.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/TriggerHandler2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Runtime.h"

namespace touchline {

// A fixed zone on the path of a wheel's cards: each `Card` that crosses it is handed to the
// screen that owns the wheel, which loads the next model in the direction of the turn, so that
// a ring of a few cards can show a list of any length. `Wheel` is the wheel's component type,
// found through its Instance.
template <class Card, class Wheel>
class CardLoadZone : public platform::Component, public platform::TriggerHandler2D {
 public:
  platform::Event<Card&> LoadDataTrigger;
  // The wheel's direction when the last card entered.
  bool spinningState = false;

  void OnTriggerEnter2D(platform::Collider2D& other) override {
    auto* card = other.GetComponent<Card>();
    if (card == nullptr) return;
    spinningState = SpinningClockwise();
    LoadDataTrigger.Raise(*card);
  }

  void OnTriggerExit2D(platform::Collider2D& other) override {
    // A card turned back out of the zone the way it came needs the data of the new direction.
    auto* card = other.GetComponent<Card>();
    if (card != nullptr && SpinningClockwise() != spinningState) LoadDataTrigger.Raise(*card);
  }

  void WriteState(platform::StateWriter& writer) const override {
    writer.Field("spinningState", spinningState);
  }

 private:
  bool SpinningClockwise() const {
    const Wheel* wheel = Wheel::Instance(this->GetRuntime());
    return wheel != nullptr && wheel->SpinningClockwise;
  }
};

}  // namespace touchline
