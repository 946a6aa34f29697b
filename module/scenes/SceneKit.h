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

// The colours of the module's look.
namespace Palette {
constexpr platform::Color FromHex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
          1.0f};
}
inline constexpr platform::Color Navy = FromHex(0x0B1F3A);
inline constexpr platform::Color DeepNavy = FromHex(0x071426);
inline constexpr platform::Color Panel = FromHex(0x132C52);
inline constexpr platform::Color Gold = FromHex(0xF2B705);
inline constexpr platform::Color White = FromHex(0xFFFFFF);
inline constexpr platform::Color Muted = FromHex(0x9AA5B1);
inline constexpr platform::Color Red = FromHex(0xE5484D);
}  // namespace Palette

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
