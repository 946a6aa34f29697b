#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// Registers the portal's process-wide state with the run's ProcessStateRegistry: the dump
// section portalAssets (the pictures of this portal start) and its count in the summary.
void RegisterPortalState(platform::Runtime& runtime);

}  // namespace touchline::scenes
