#pragma once

#include <string>
#include <string_view>

namespace touchline::platform {

// Appends `text` as the body of a JSON string (no quotes): `"` and `\` escaped, control
// characters as \b \f \n \r \t or \u00XX, every other byte (UTF-8 included) as it is.
void AppendJsonEscaped(std::string& out, std::string_view text);

// `text` as the body of a JSON string, as AppendJsonEscaped writes it.
std::string JsonEscaped(std::string_view text);

}  // namespace touchline::platform
