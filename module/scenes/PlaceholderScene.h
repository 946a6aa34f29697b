#pragma once

#include <string>

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// A minimal scene with a title, a line of text and a way back to the host, for scenes whose
// content lives elsewhere or is not built yet.
void BuildPlaceholderScene(platform::Runtime& runtime, const std::string& title,
                           const std::string& message);

}  // namespace touchline::scenes
