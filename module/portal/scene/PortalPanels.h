#pragma once

#include "module/portal/scene/PortalKit.h"

namespace touchline::ARPortalSubmodule {
class PortalMediator;
}

namespace touchline::scenes {

// The flow's panels over the camera view, hidden at first: the generate panel, the capture
// panel with the walk-through hint, the book-a-tour button and the saved message, and the
// review panel with the photo, save, share, delete and the sponsor. Each is given to the
// mediator and its buttons bound to it.
void BuildFlowPanels(platform::Object& canvas, ARPortalSubmodule::PortalMediator& mediator,
                     const PortalFallbacks& fallbacks);

}  // namespace touchline::scenes
