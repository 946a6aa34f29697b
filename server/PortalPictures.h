#pragma once

#include <array>

#include "server/SvgDrawing.h"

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
Picture PortalSplash(int width, int height);
Picture PortalInstructions(int width, int height);

// The portal's title for its header bar, on a transparent banner.
Picture PortalHeadline(int width, int height);
// The big buttons over the camera view: open the portal, take a photo; and the tour's.
enum class PortalButton { Generate, Capture, BookATour };
Picture PortalButtonPicture(PortalButton button, int width, int height);
// The door that stands open beside the portal: boards in two columns of three panels and a
// brass handle, where the module's door mesh puts its bevels and its shine.
Picture PortalDoor();
// The 360° sky of the dome, equirectangular (the top row straight up, the middle row the
// horizon), with the hotspots marked.
Picture PortalSky(int width, int height);
// The picture a picture hotspot opens (the club's story, the stadium).
Picture HotspotPicture(int hotspot);

}  // namespace touchline::server
