#pragma once

#include <functional>
#include <string>

#include "server/FaultInjector.h"
#include "server/RouteContext.h"

namespace httplib {
class Server;
}

namespace touchline::server {

// Demo and test controls below "/admin", each needing "Authorization: Bearer <token>":
// POST matches/<target>/start, POST matches/<target>/finish {"correct": [...]}, POST reset,
// POST faults {"path", "kind", "status" | "delayMs" | "bytes"}, DELETE faults.
void AddAdminRoutes(httplib::Server& server, const RouteContext& context, FaultInjector& faults,
                    const std::string& token, std::function<void()> reset);

}  // namespace touchline::server
