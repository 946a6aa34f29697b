#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Math.h"

namespace touchline {

// What GetVector3FromString found: the vector, or why the text is not one.
struct Vector3Parse {
  std::optional<platform::Vector3> vector;
  std::string error;

  explicit operator bool() const { return vector.has_value(); }
};

// Helpers for the vector strings of the portal configuration.
class VornUtility {
 public:
  // "x,y,z": split at every ',', the first three pieces parsed as decimal numbers ('.' as the
  // point, blanks around them allowed); later pieces are ignored. Fewer than three pieces, or
  // a piece that is not a finite number, is an error: callers stop rather than use a default.
  static Vector3Parse GetVector3FromString(std::string_view text);
};

}  // namespace touchline
