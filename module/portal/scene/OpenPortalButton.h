#pragma once

namespace touchline::platform {
class Camera;
class Object;
class Runtime;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {
class PortalController;
class PortalMediator;
}  // namespace touchline::ARPortalSubmodule

namespace touchline::scenes {

// The second way to open the portal: a push button standing on the floor, which appears beside
// the user once a floor is found and goes when the portal is generated. Its base, its ring and
// its cap are its first three children; the cap is what a press moves. A tap on it (not on a
// panel over it) presses it.
platform::Object& BuildOpenPortalButton(platform::Runtime& runtime,
                                        ARPortalSubmodule::PortalMediator& mediator,
                                        ARPortalSubmodule::PortalController& controller,
                                        platform::Camera& camera);

}  // namespace touchline::scenes
