#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// Build indexes of the module's scenes.
enum SceneIndex : int {
  Launch = 0,
  FacePaintLoader = 1,
  FacePaintContent = 2,
  MatchGame = 3,
  SeasonVote = 4,
  OutsideModule = 5,
  Portal = 6,
  Soccer = 7,
};

// Registers every scene of the module with its builder. The builders read the run's Settings
// from the process context when they run.
void RegisterModuleScenes(platform::Runtime& runtime);

}  // namespace touchline::scenes
