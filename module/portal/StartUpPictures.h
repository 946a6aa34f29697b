#pragma once

#include <set>
#include <string>

namespace touchline::ARPortalSubmodule {

struct portal;

// The pictures whose arrival ends the loading panel, as the portal's components request them at
// start: the sponsor logo (whether shown or not), header, generate, capture and door pictures,
// the dome picture unless the dome plays a video, the pictures of "image" hotspots when hotspots
// are on, and the splash and instructions pictures. Distinct and non-empty; this is what
// `totalNumberOfImages` has to count.
std::set<std::string> StartUpPictures(const portal& document);

}  // namespace touchline::ARPortalSubmodule
