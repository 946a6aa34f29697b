#pragma once

#include <string>

#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {
class Button;
class CanvasGroup;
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

}  // namespace touchline::scenes
