#pragma once

#include <string>

namespace touchline::platform {
class Runtime;
}

namespace touchline::app {

// Writes what a person would see of the run as one line of JSON: the open scenes' objects
// with their visible component state, and under "process" the sections the scenes registered
// with the run's ProcessStateRegistry.
class SceneDump {
 public:
  std::string Write(platform::Runtime& runtime) const;
};

}  // namespace touchline::app
