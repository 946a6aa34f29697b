#pragma once

#include "server/RouteContext.h"
#include "server/Router.h"

namespace touchline::server {

// The prediction game server below "/game": history, score, prizes, the Overall leaderboard,
// the data-sharing choice and the match vote, all signed with the game-server secret except
// the leaderboard.
void AddGameRoutes(Router& router, const RouteContext& context);

}  // namespace touchline::server
