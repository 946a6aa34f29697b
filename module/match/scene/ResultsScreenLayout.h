#pragma once

#include <cstddef>

#include "module/scenes/CardRing.h"
#include "platform/runtime/Math.h"

namespace touchline::platform {
class Object;
}

namespace touchline {
class AllResultScreen;
}  // namespace touchline

namespace touchline::scenes {

// The results wheel's placement in the results screen. Twelve match cards ride a ring whose
// centre lies off the right edge, so the cards climb the left of the screen, kept level: slot
// j sits at -30 * j degrees from slot 0. The front is left of the ring's centre; slot 0 rests
// 8 degrees short of it, so that the turn the screen gives a short list (8 degrees, or 20 for
// two matches) centres the cards it shows. Three cards show whole, the front one and its two
// neighbours. The load zone is a spoke at the seam between slots 5 and 6, on the far side of
// the ring, and no resting card touches it.
struct ResultsWheelGeometry : CardRing<ResultsWheelGeometry> {
  static constexpr std::size_t SlotCount = 12;
  static constexpr float Radius = 1100;
  static constexpr platform::Vector2 CardSize{840, 368};
  // The band over the top of the wheel with the screen's title.
  static constexpr float TitleBandHeight = 144;
  // The ring's centre from the centre of the screen: the front card keeps the screen's left
  // margin and is centred in the room below the title band.
  static constexpr platform::Vector2 Centre{-540 + 48 + CardSize.x / 2 + Radius,
                                            -TitleBandHeight / 2};
  static constexpr float FrontDegrees = 180;
  static constexpr float FirstCardDegrees = FrontDegrees - 8;
  // Small, so that a card resting up to 8 degrees off its slot stays clear of the spoke.
  static constexpr float CardColliderRadius = 60;
  static constexpr float LoadZoneDegrees = FirstCardDegrees - 165;
  static constexpr platform::Vector2 LoadZoneSize{300, 20};
};

// The results screen under `canvas`, shown, below the header: the wheel with its twelve match
// cards, the carousel that takes the drags, the load zone, and the title band over the top.
// The screen's winners popup is built with the popups (ResultsPopupsLayout).
AllResultScreen& BuildAllResultScreen(platform::Object& canvas);

}  // namespace touchline::scenes
