#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace touchline::server {

// A coordinate as SVG text: at most two decimals, no trailing zeros, the same digits whatever
// the locale.
inline std::string SvgNumber(double value) {
  const double rounded = std::round(value * 100) / 100;
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded,
                                    std::chars_format::fixed, 2);
  if (error != std::errc()) return "0";
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  return std::string(text, end);
}

}  // namespace touchline::server
