#pragma once

#include <array>

#include "platform/render/Texture2D.h"

namespace touchline::server {

// Where the portal's hotspots sit on the sky dome, in its texture coordinates (v from the
// bottom), in the order the configuration lists them: the picture, the video, the web page.
// The sky picture marks each, so that a person finds them.
struct DomeSpot {
  double u;
  double v;
};
inline constexpr std::array<DomeSpot, 3> PortalHotspotSpots{
    {{0.25, 0.55}, {0.5, 0.5}, {0.75, 0.55}}};

// The portal's onboarding pictures, drawn for a screen of width x height: a welcome with the
// door of the portal, and the three steps of the experience. The top tenth stays plain for the
// module's header and the bottom eighth for its Next button.
platform::Texture2D PortalSplash(int width, int height);
platform::Texture2D PortalInstructions(int width, int height);

}  // namespace touchline::server
