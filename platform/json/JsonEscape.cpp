/*
 * Escapes text for JSON strings by copying unescaped stretches in one piece and writing an escape
 * between them.
 */
#include "platform/json/JsonEscape.h"

namespace touchline::platform {

namespace {

// The escape for `c`, or an empty view when it goes out as it is.
std::string_view ShortEscape(char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return {};
  }
}

}  // namespace

void AppendJsonEscaped(std::string& out, std::string_view text) {
  constexpr char hex[] = "0123456789abcdef";
  out.reserve(out.size() + text.size());
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a UTF-8 byte in a signed char would be negative and pass for a control
    // character.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    // Flushes the plain run before this byte; two escapes in a row append nothing here.
    out.append(text, plainFrom, i - plainFrom);
    plainFrom = i + 1;
    if (const std::string_view escape = ShortEscape(text[i]); !escape.empty()) {
      out.append(escape);
    } else {
      out.append("\\u00");
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xf]);
    }
  }
  out.append(text, plainFrom);
}

std::string JsonEscaped(std::string_view text) {
  std::string out;
  AppendJsonEscaped(out, text);
  return out;
}

}  // namespace touchline::platform
