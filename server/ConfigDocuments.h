#pragma once

#include <string>
#include <vector>

#include "server/Scenario.h"
#include "server/ServerUrls.h"

namespace touchline::server {

// The static configuration documents of the file base, every URL pointing back at this server.
// `cacheTag` changes when the pictures do, so the module drops its image cache.
std::string MatchConfigDocument(const ServerUrls& urls, const std::string& cacheTag,
                                const std::vector<ScenarioTarget>& matches);
std::string PortalConfigDocument(const ServerUrls& urls, const std::string& cacheTag);

}  // namespace touchline::server
