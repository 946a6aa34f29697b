#pragma once

namespace touchline::platform {
class Object;
class Runtime;
}  // namespace touchline::platform

namespace touchline::scenes {

// A copy of the hotspot panel: a root with the panel's screen base (HotspotView and its fade
// group) turned by the hotspot controller to face the camera, and under it a world-space canvas
// turned to read the right way from there, holding the picture with its link button, the video
// with the texture it plays into, and the close button. The picture and the video are drawn
// with materials that test the door's stencil `reference`, as the dome does.
platform::Object& BuildHotspotPanel(platform::Runtime& runtime, int reference);

}  // namespace touchline::scenes
