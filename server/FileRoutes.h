#pragma once

#include "server/RouteContext.h"
#include "server/Router.h"

namespace touchline::server {

// The static file server below "/files": the configuration documents, the targets and
// goal-of-the-season feeds, the generated pictures and a few link pages. Request paths are
// only ever looked up as keys, never opened as files.
void AddFileRoutes(Router& router, const RouteContext& context);

}  // namespace touchline::server
