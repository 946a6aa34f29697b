#pragma once

#include <string>

#include "server/SvgDrawing.h"

namespace touchline::server {

// Player pictures, square, drawn to be cut into the module's circles: everything that matters
// stays inside the inscribed circle.
inline constexpr int PortraitSize = 256;

// An illustrated player in the club's kit with the shirt number on the chest; the face, skin
// and hair follow from the name, the same on every run.
Picture PlayerPortrait(const std::string& name, const std::string& number);
// The player the feed has no picture of: a quiet silhouette.
Picture PlaceholderPortrait();
// A match that several players won: two silhouettes and a badge that says so.
Picture SeveralWinnersPortrait();

}  // namespace touchline::server
