#pragma once

#include <string>

namespace touchline::bench {

// A targets feed as the game server writes it: `targetCount` matches of `responseCount`
// players each, with metadata and image URLs, in the feed's key order (about 1 MB for 200 x 30).
std::string MakeTargetsFeed(int targetCount = 200, int responseCount = 30);

}  // namespace touchline::bench
