#pragma once

#include <string>
#include <string_view>

namespace touchline {

// A team's logo picture: the logo prefix setting, the team code in lower case, "_dark.png".
// The dispatcher downloads logos under these URLs and the match cards look them up by them, so
// both build them here.
std::string TeamLogoUrl(std::string_view prefix, std::string_view teamCode);
// The same into `out`, reusing its buffer.
void AssignTeamLogoUrl(std::string& out, std::string_view prefix, std::string_view teamCode);

}  // namespace touchline
