#pragma once

#include "server/RouteContext.h"
#include "server/Router.h"

namespace touchline::server {

// The soccer and season server below "/season": the season feed, the soccer leaderboard and
// the season vote, signed with the season-server secret.
void AddSeasonRoutes(Router& router, const RouteContext& context);

}  // namespace touchline::server
