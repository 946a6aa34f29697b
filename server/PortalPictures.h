#pragma once

#include "platform/render/Texture2D.h"

namespace touchline::server {

// The portal's onboarding pictures, drawn for a screen of width x height: a welcome with the
// door of the portal, and the three steps of the experience. The top tenth stays plain for the
// module's header and the bottom eighth for its Next button.
platform::Texture2D PortalSplash(int width, int height);
platform::Texture2D PortalInstructions(int width, int height);

}  // namespace touchline::server
