#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// Registers the match game's process-wide state with the run's ProcessStateRegistry: the dump
// sections headshotLookup, pictureLookup and downloading, and the summary's image counts.
void RegisterMatchGameState(platform::Runtime& runtime);

}  // namespace touchline::scenes
