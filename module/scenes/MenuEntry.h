#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Object.h"

namespace touchline::platform {
class Component;
class Image;
}  // namespace touchline::platform

namespace touchline::scenes {

// The width of a drop-down menu's entries.
inline constexpr float MenuWidth = 540;
// One entry of a drop-down menu (its panel the width of MenuWidth), `row` entries below the
// menu's top; a tap runs `onClick`, whose subscription ends with `owner`.
platform::Image& MakeMenuEntry(platform::Object& menu, std::string name, std::string text, int row,
                               platform::Component& owner, std::function<void()> onClick);

}  // namespace touchline::scenes
