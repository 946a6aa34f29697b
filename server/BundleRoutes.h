#pragma once

#include "server/Router.h"

namespace touchline::server {

// "/files/bundles/<Platform>/<Platform>.manifest.json" and "/files/bundles/<Platform>/<name>"
// for the platform folders "Android" and "Linux". The paths are matched, never opened.
void AddBundleRoutes(Router& router);

}  // namespace touchline::server
