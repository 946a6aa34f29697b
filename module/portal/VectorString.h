#pragma once

#include <optional>
#include <string_view>

#include "platform/runtime/Math.h"

namespace touchline::platform {
class Log;
}

namespace touchline::ARPortalSubmodule {

// A vector string of the portal configuration ("x,y,z"), read with the shared helper. When the
// text is no vector the error goes to the log, naming the key, and nothing is returned: the
// caller stops at that point instead of using a default.
std::optional<platform::Vector3> ReadVectorString(std::string_view text, std::string_view key,
                                                  platform::Log& log);

}  // namespace touchline::ARPortalSubmodule
