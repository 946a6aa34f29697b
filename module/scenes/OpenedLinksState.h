#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// Registers the dump section openedLinks: the links the experiences handed to the device's
// browser this run, which is where a run without a window shows them.
void RegisterOpenedLinksState(platform::Runtime& runtime);

}  // namespace touchline::scenes
