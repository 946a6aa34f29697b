/*
 * Decides from an Accept-Encoding value whether a client takes a given coding. Accepts cuts the
 * value at its commas, compares each token with CodingName and leaves the parameters to
 * RefusedByWeight. The helpers work on views into the caller's text and copy nothing.
 */
#include "server/ContentCoding.h"

#include <optional>

namespace touchline::server {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Folds only ASCII letters, so the result does not depend on the locale.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Whether an entry's parameters say q=0 (0, 0.0, 0.00, 0.000): not acceptable.
bool RefusedByWeight(std::string_view parameters) {
  while (!parameters.empty()) {
    const std::size_t semicolon = parameters.find(';');
    std::string_view parameter = Trimmed(parameters.substr(0, semicolon));
    parameters = semicolon == std::string_view::npos ? "" : parameters.substr(semicolon + 1);
    if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q') ||
        parameter[1] != '=') {
      continue;
    }
    std::string_view weight = Trimmed(parameter.substr(2));
    if (weight.empty() || weight.front() != '0') return false;
    weight.remove_prefix(1);
    if (weight.empty()) return true;
    if (weight.front() != '.') return false;
    // "0.000" leaves "000" here and is refused; "0.5" leaves "5" and is not.
    return weight.substr(1).find_first_not_of('0') == std::string_view::npos;
  }
  // Without a q parameter an entry counts as accepted.
  return false;
}

}  // namespace

std::string_view CodingName(ContentCoding coding) {
  switch (coding) {
    case ContentCoding::Zstd:
      return "zstd";
    case ContentCoding::Gzip:
      return "gzip";
    case ContentCoding::Brotli:
      return "br";
  }
  return "";
}

bool Accepts(std::string_view acceptEncoding, ContentCoding coding) {
  // Kept apart so that an entry naming the coding beats "*" in either order: "gzip;q=0, *" refuses
  // gzip, and "*;q=0, gzip" accepts it. With neither present the answer is no.
  std::optional<bool> named;
  std::optional<bool> any;
  while (!acceptEncoding.empty()) {
    const std::size_t comma = acceptEncoding.find(',');
    std::string_view entry = acceptEncoding.substr(0, comma);
    acceptEncoding = comma == std::string_view::npos ? "" : acceptEncoding.substr(comma + 1);
    const std::size_t semicolon = entry.find(';');
    const std::string_view token = Trimmed(entry.substr(0, semicolon));
    const bool accepted =
        semicolon == std::string_view::npos || !RefusedByWeight(entry.substr(semicolon + 1));
    if (SameLetters(token, CodingName(coding)) ||
        (coding == ContentCoding::Gzip && SameLetters(token, "x-gzip"))) {
      // A later entry for the same coding replaces an earlier one.
      named = accepted;
    } else if (token == "*") {
      any = accepted;
    }
  }
  return named.value_or(any.value_or(false));
}

}  // namespace touchline::server
