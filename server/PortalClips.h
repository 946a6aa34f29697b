#pragma once

#include "platform/media/ClipEncoder.h"

namespace touchline::server {

// The portal's clips, drawn frame by frame: the fire of the opening ring, the 360° sky for the
// dome (equirectangular: the top row straight up, the middle row the horizon), the highlight a
// video hotspot plays (with a chime), and the background sound of the portal world.
platform::ClipSpec PortalRingClip();
platform::ClipSpec SkyDomeClip();
platform::ClipSpec HotspotClip();
platform::ClipSpec AmbienceClip();

}  // namespace touchline::server
