#pragma once

#include "module/scenes/MenuEntry.h"

namespace touchline {
class HeadlineArea;
}

namespace touchline::scenes {

// The header bar at the top of the canvas: back at the left, the sponsor in the middle, the
// score and the menu at the right, the two tabs under it and the drop-down menu below those.
HeadlineArea& BuildHeadlineArea(platform::Object& canvas);

}  // namespace touchline::scenes
