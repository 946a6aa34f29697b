/*
 * Builds logo URLs; the returning form wraps the one that fills a buffer.
 */
#include "module/match/data/TeamLogoUrl.h"

#include <cctype>

namespace touchline {

void AssignTeamLogoUrl(std::string& out, std::string_view prefix, std::string_view teamCode) {
  out.assign(prefix);
  // The cast to unsigned char is needed because std::tolower is undefined for most negative
  // values; "ARG" becomes "arg".
  for (char c : teamCode) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  out += "_dark.png";
}

std::string TeamLogoUrl(std::string_view prefix, std::string_view teamCode) {
  std::string url;
  AssignTeamLogoUrl(url, prefix, teamCode);
  return url;
}

}  // namespace touchline
