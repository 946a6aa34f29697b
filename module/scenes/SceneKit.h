#pragma once

#include <string>

#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace touchline::platform

namespace touchline::scenes {

// Small builders for scene content, so that each scene's builder reads as its layout.

// A root canvas for a portrait phone screen.
platform::Object& MakeCanvas(platform::Runtime& runtime, std::string name);
// An element filling its parent.
platform::Object& MakeFullScreen(platform::Object& parent, std::string name);
// An element of `size` centred at `offset` from its parent's centre.
platform::Object& MakeElement(platform::Object& parent, std::string name, platform::Vector2 size,
                              platform::Vector2 offset = {});
// A full-screen panel with an opacity group and a backdrop that catches taps.
platform::CanvasGroup& MakePanel(platform::Object& parent, std::string name,
                                 platform::Color backdrop);
platform::Text& MakeText(platform::Object& parent, std::string name, std::string text, int fontSize,
                         platform::Vector2 size, platform::Vector2 offset = {});
platform::Button& MakeButton(platform::Object& parent, std::string name, std::string label,
                             platform::Vector2 size, platform::Vector2 offset);

// An element of `size` whose own point `anchor` (fractions of its rect: (0, 1) is the top left)
// sits at `position` from the same point of its parent's rect, so that it keeps to that edge or
// corner however the canvas is sized.
platform::Object& MakeAnchored(platform::Object& parent, std::string name, platform::Vector2 anchor,
                               platform::Vector2 size, platform::Vector2 position = {});
// An element filling its parent's width, `height` high, `top` below the parent's top edge.
platform::Object& MakeTopStrip(platform::Object& parent, std::string name, float height,
                               float top = 0);
// An element filling its parent but for `top` units at the top.
platform::Object& MakeFillBelow(platform::Object& parent, std::string name, float top);
// A flat colour on an element; it catches taps only when asked to.
platform::Image& Paint(platform::Object& object, platform::Color colour, bool catchesTaps = false);
// A text filling `object` (a child named "Label").
platform::Text& Label(platform::Object& object, std::string text, int fontSize,
                      platform::Color colour, bool bold = false);

}  // namespace touchline::scenes
