#pragma once

#include <string>

#include "module/common/Look.h"
#include "module/scenes/SceneKit.h"
#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"

namespace touchline::platform {
class Text;
}

namespace touchline::scenes {

// Builders shared by the match game's screens.

// Where the screens begin: below the header bar and its tabs.
constexpr float ContentTop = Look::HeaderHeight + Look::TabBarHeight;
constexpr float ContentWidth = 1080 - 2 * Look::Margin;

// A screen's object below the header: its group, in the state it starts in, and a backdrop that
// keeps taps from falling through while it is shown.
template <class Screen>
Screen& MakeScreen(platform::Object& canvas, std::string name, bool shown,
                   platform::Color backdrop) {
  platform::Object& object = MakeFillBelow(canvas, std::move(name), ContentTop);
  Paint(object, backdrop, true);
  auto& group = object.AddComponent<platform::CanvasGroup>();
  group.SetAlpha(shown ? 1.0f : 0.0f);
  group.SetInteractable(shown);
  group.SetBlocksRaycasts(shown);
  return object.AddComponent<Screen>();
}

// A line of text in a box anchored as MakeAnchored places it; a line kept to an edge reads from
// that edge.
platform::Text& MakeLine(platform::Object& parent, std::string name, std::string text, int size,
                         platform::Color colour, bool bold, platform::Vector2 anchor,
                         platform::Vector2 boxSize, platform::Vector2 position);

}  // namespace touchline::scenes
