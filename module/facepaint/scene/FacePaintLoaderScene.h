#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// The face-paint loader (build index 1): the splash image, the status line, the warning panel
// and a back button, with the GameManager that fills them.
void BuildFacePaintLoaderScene(platform::Runtime& runtime);

}  // namespace touchline::scenes
