#pragma once

#include <array>
#include <cstddef>

#include "module/scenes/CardRing.h"
#include "platform/runtime/Math.h"

namespace touchline::platform {
class Object;
class Text;
}  // namespace touchline::platform

namespace touchline {
class Carousel;
class LoadPlayerCarouselCardDataTrigger;
class PlayerCarouselCardView;
class PlayerHighlightCard;
}  // namespace touchline

namespace touchline::scenes {

// The player wheel's placement in its window (the area between the question and the snack bar,
// at least WindowHeight high). Twelve cards ride a ring whose centre lies off the right edge, so
// the cards climb the left of the screen: child j sits at -30 * j degrees from child 0, which
// rests under the highlight card. The window shows the highlighted card and one whole card on
// either side, and clips the rest. The load zone is a thin spoke at the seam between children 5
// and 6, and no resting card touches it: the card's radius and half the zone's width span under
// 15 degrees of the ring.
struct PlayerWheelGeometry : CardRing<PlayerWheelGeometry> {
  static constexpr std::size_t CardCount = 12;
  // With this radius the cards at +-30 degrees (142 above and 188 below their centre with their
  // texts, and room for the descenders below the names) fit a window of WindowHeight whole, while
  // the cards at +-60 degrees lie wholly outside it, so the window shows exactly three cards.
  static constexpr float Radius = 940;
  // The ring's centre from the centre of the window: child 0 rests 300 from the screen's left
  // edge, a little above the window's middle, which leaves room for the names below the cards.
  static constexpr platform::Vector2 Centre{700, 25};
  static constexpr float WindowHeight = 1280;
  // Where child 0 points at rest: left, towards the screen.
  static constexpr float FirstCardDegrees = 180;
  static constexpr float CardSize = 300;
  static constexpr float CardColliderRadius = 190;
  static constexpr float HighlightColliderRadius = 100;
  // The zone's spoke, between children 5 and 6.
  static constexpr float LoadZoneDegrees = FirstCardDegrees - 165;
  static constexpr platform::Vector2 LoadZoneSize{600, 20};
};

// What the wheel's builder made, for the screen that drives it.
struct PlayerWheelParts {
  platform::Object* root = nullptr;
  Carousel* carousel = nullptr;
  platform::Object* wheel = nullptr;
  std::array<PlayerCarouselCardView*, PlayerWheelGeometry::CardCount> cards{};
  PlayerHighlightCard* highlightCard = nullptr;
  LoadPlayerCarouselCardDataTrigger* loadZone = nullptr;
  // The confirmation window's parts.
  platform::Object* confirmationWindow = nullptr;
  platform::Object* confirmButton = nullptr;
  platform::Object* cancelButton = nullptr;
};

// Builds the wheel under `parent` (a screen's element): its window, `top` below the parent's top
// and `bottom` above its bottom, with the carousel that takes the drags, the wheel with its
// twelve cards, the load zone and the highlight card with its vote button; then, over the whole
// parent, the confirmation window, its buttons bound to the highlight card.
PlayerWheelParts BuildPlayerWheel(platform::Object& parent, float top, float bottom);

}  // namespace touchline::scenes
