/*
 * Trims blanks from both ends of a text, lowers its letters and compares the rest with the two
 * accepted words, so " TRUE " gives true while "1", "yes" and an empty text give no value.
 */
#include "module/launch/BooleanWord.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace touchline {

std::optional<bool> ParseBooleanWord(std::string_view text) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && blank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

}  // namespace touchline
