#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// The face-paint content (build index 2): the loader's splash, a row of team buttons and a
// back button.
void BuildFacePaintContentScene(platform::Runtime& runtime);

}  // namespace touchline::scenes
