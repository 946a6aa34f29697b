#pragma once

#include <string_view>

#include "server/SvgDrawing.h"

namespace touchline::server {

// The match game's pictures beside the players' (PortraitArt) and the portal's.

// A team's logo: its crest with its code, on a transparent square.
Picture TeamLogo(std::string_view code);
// What stands in for a picture whose address is missing: a quiet panel.
Picture LoadingPicture();
// The sponsor's word mark on a transparent banner of that size.
Picture SponsorBanner(int width, int height);
// "Presented by" above the sponsor's word mark, for the match game's instructions.
Picture SponsorPresents(int width, int height);
// The day's prizes: a trophy for the grand prize, a medal for the regular one.
Picture PrizePicture(bool grand);
// The match game's splash for a screen of that size (the club's crest and name), and its
// plain background.
Picture MatchSplash(int width, int height);
Picture MatchBackground(int width, int height);

}  // namespace touchline::server
