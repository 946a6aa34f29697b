#pragma once

#include <optional>
#include <string_view>

namespace touchline {

// "true" or "false" in any letter case, with surrounding blanks; anything else is no boolean.
std::optional<bool> ParseBooleanWord(std::string_view text);

}  // namespace touchline
