#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// The AR portal (build index 6): its configuration, image cache and flow, the loading,
// onboarding and hint panels, the header, and the door and dome that show its pictures.
void BuildPortalScene(platform::Runtime& runtime);

}  // namespace touchline::scenes
