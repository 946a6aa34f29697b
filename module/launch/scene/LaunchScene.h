#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// The first scene: the dispatcher with its warning panel and camera error screen, and a back
// button that returns to the host.
void BuildLaunchScene(platform::Runtime& runtime);

}  // namespace touchline::scenes
