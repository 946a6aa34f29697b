#pragma once

namespace touchline {

namespace platform {
class Runtime;
}

// One routing entry of the first scene: which experience id opens which scene, after how long.
struct SceneConfiguration {
  static constexpr float CountdownSeconds = 2.5f;

  int scene_id = -1;
  int scene_index = -1;
  bool CheckCameraPermission = false;
  float time = CountdownSeconds;

  // One countdown step: counts the frame's time off while any is left, then opens the scene
  // (replacing every open scene).
  void DispatchSceneTo(platform::Runtime& runtime);
};

}  // namespace touchline
