#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace touchline::platform {

// The longest message the log keeps whole. A longer one (a whole document, a URL of megabytes)
// keeps its start and its end around a note of how many bytes were left out.
inline constexpr std::size_t MaxLogMessageBytes = 8192;

// `message` as the log keeps it: cut to about MaxLogMessageBytes, and every byte that could
// disturb a terminal or a reader of the log file (control characters other than line breaks
// and tabs, bytes that are not UTF-8) written as \xNN. Line breaks stay; printing gives each
// line its own level prefix.
std::string LogText(std::string_view message);

}  // namespace touchline::platform
