#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {

// Clips what the children of its element draw to the element's rect, as a window onto content
// that moves past it. Taps are not clipped.
class RectMask : public Component {
 public:
  std::string_view TypeName() const override { return "RectMask"; }
};

}  // namespace touchline::platform
