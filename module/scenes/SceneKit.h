#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {
class Button;
class CanvasGroup;
class Image;
class Sprite;
class Text;
class Texture2D;
}  // namespace touchline::platform

namespace touchline::scenes {

// Small builders for scene content, so that each scene's builder reads as its layout. They
// draw with the module's art (assets/) and the colours and sizes of module/common/Look.h.

// A sprite of the module's art by name ("panel", "button_gold", "icon_back", ...); null, with
// the reason logged, when it cannot be loaded.
std::shared_ptr<const platform::Sprite> Art(platform::Runtime& runtime, std::string_view name);
// The same picture as a texture of its own, for texture images; null when it cannot be loaded.
std::shared_ptr<platform::Texture2D> ArtTexture(platform::Runtime& runtime, std::string_view name);

// A root canvas for a portrait phone screen.
platform::Object& MakeCanvas(platform::Runtime& runtime, std::string name);
// An element filling its parent.
platform::Object& MakeFullScreen(platform::Object& parent, std::string name);
// An element of `size` centred at `offset` from its parent's centre.
platform::Object& MakeElement(platform::Object& parent, std::string name, platform::Vector2 size,
                              platform::Vector2 offset = {});
// An image of the art named `sprite` (a plain rectangle for an empty name), tinted `color`.
platform::Image& MakeImage(platform::Object& parent, std::string name, std::string_view sprite,
                           platform::Vector2 size, platform::Vector2 offset = {},
                           platform::Color color = platform::Color::White());
// A full-screen panel with an opacity group and a backdrop that catches taps.
platform::CanvasGroup& MakePanel(platform::Object& parent, std::string name,
                                 platform::Color backdrop);
// White text, centred in its rect.
platform::Text& MakeText(platform::Object& parent, std::string name, std::string text, int fontSize,
                         platform::Vector2 size, platform::Vector2 offset = {});
// A gold pill with a bold deep-navy label.
platform::Button& MakeButton(platform::Object& parent, std::string name, std::string label,
                             platform::Vector2 size, platform::Vector2 offset);
// A round touch target with a white stroke icon ("icon_back", "icon_menu", ...).
platform::Button& MakeIconButton(platform::Object& parent, std::string name, std::string_view icon,
                                 platform::Vector2 offset);
// A header bar across the top of the screen with a bold title; its back button at the left
// is named "BackButton".
platform::Button& MakeHeaderBar(platform::Object& canvas, std::string title);

// The anchors the layouts use most: the middle of the top edge, and the centre.
inline constexpr platform::Vector2 AnchorTop{0.5f, 1};
inline constexpr platform::Vector2 AnchorCentre{0.5f, 0.5f};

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
// The art named `sprite` on an element, tinted `colour`.
platform::Image& PaintArt(platform::Object& object, std::string_view sprite,
                          bool catchesTaps = false,
                          platform::Color colour = platform::Color::White());
// A text filling `object` (a child named "Label").
platform::Text& Label(platform::Object& object, std::string text, int fontSize,
                      platform::Color colour, bool bold = false);

}  // namespace touchline::scenes
