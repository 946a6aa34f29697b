/*
 * Turns a configuration string such as "1, 2.5,-3" into a vector, or into an error that quotes the
 * text. GetVector3FromString cuts the pieces at the commas and ParseNumber judges each one, so a
 * single bad piece fails the whole string.
 */
#include "module/common/VornUtility.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace touchline {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars is locale-independent, so '.' is the point whatever the process locale says.
std::optional<float> ParseNumber(std::string_view piece) {
  piece = Trim(piece);
  // from_chars accepts a leading minus but no plus, so one plus is dropped here; a lone "+" is
  // then empty and refused.
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty() || piece.front() == '+') return std::nullopt;
  float value = 0;
  const char* end = piece.data() + piece.size();
  const auto [stop, error] = std::from_chars(piece.data(), end, value);
  // The stop check refuses trailing text such as "1.5m", and isfinite refuses "inf" and "nan",
  // which from_chars would accept.
  if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

Vector3Parse VornUtility::GetVector3FromString(std::string_view text) {
  std::array<float, 3> components{};
  std::string_view rest = text;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::size_t comma = rest.find(',');
    const bool last = comma == std::string_view::npos;
    // "1,2" ends here at its second piece, while "1,2," passes and fails below on its empty third
    // piece.
    if (last && i + 1 < components.size()) {
      return {std::nullopt, "vector string \"" + std::string(text) + "\" has fewer than 3 parts"};
    }
    const std::string_view piece = rest.substr(0, comma);
    const std::optional<float> value = ParseNumber(piece);
    if (!value) {
      return {std::nullopt, "vector string \"" + std::string(text) + "\": \"" + std::string(piece) +
                                "\" is not a number"};
    }
    components[i] = *value;
    if (!last) rest.remove_prefix(comma + 1);
  }
  return {platform::Vector3{components[0], components[1], components[2]}, {}};
}

}  // namespace touchline
