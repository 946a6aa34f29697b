#pragma once

#include <functional>
#include <string>
#include <vector>

namespace touchline::platform {
class Runtime;
}

namespace touchline::app {

// Writes what a person would see of the run as one line of JSON: the open scenes' objects
// with their visible component state, and the process-wide state of the experiences.
class SceneDump {
 public:
  // Adds a member of the "process" object: `write` appends a JSON value for `key`.
  void AddProcessSection(std::string key, std::function<void(std::string&)> write);

  std::string Write(platform::Runtime& runtime) const;

 private:
  std::vector<std::pair<std::string, std::function<void(std::string&)>>> sections;
};

}  // namespace touchline::app
