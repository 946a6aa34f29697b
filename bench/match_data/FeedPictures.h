#pragma once

#include <string>

#include "platform/runtime/Runtime.h"

namespace touchline::bench {

// Puts a picture for every URL `feed` names (headshots, both teams' logos, the several-winners
// icon) into the run's lookup, as after a run's first arrival, and sets the settings the logo
// URLs are made from.
void PutFeedPicturesInTheLookup(platform::Runtime& runtime, const std::string& feed);

}  // namespace touchline::bench
