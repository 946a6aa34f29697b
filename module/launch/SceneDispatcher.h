#pragma once

#include <optional>
#include <string>
#include <vector>

#include "module/launch/SceneConfiguration.h"
#include "platform/runtime/Component.h"

namespace touchline {

namespace platform {
class CanvasGroup;
class Text;
}  // namespace platform

// The first scene's router: reads the experience id the host stored under scene_id and, after
// the matching entry's countdown, opens that experience's scene. It also tidies up after the
// face-paint experience and offers the quit operations of the first scene's buttons.
class SceneDispatcher : public platform::Component {
 public:
  static constexpr const char* LoadingText = "Loading...";
  static constexpr const char* CameraPermissionText =
      "It seems like we don\u2019t have permission to access your camera.Please go to your device "
      "settings to enable camera access to enjoy this augmented reality experience! Go to "
      "Settings > Apps > Corvane Mobile > Permissions > Camera.";

  platform::CanvasGroup* WarningPanel = nullptr;
  platform::Text* errorText = nullptr;
  platform::Object* errorScreen = nullptr;
  platform::Text* errorTextCameraScreen = nullptr;
  std::vector<SceneConfiguration> sceneConfigurations;
  int sceneId = -1;
  bool checkCameraPermission = false;

  void dispatchSceneTo(int id);
  void LoadScene(int sceneID);
  void Back();
  void Quit();
  void exitLumo();
  void OnPermissionError(bool setActive);

  std::string_view TypeName() const override { return "SceneDispatcher"; }

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  int StoredSceneId() const;
  void SetErrorText(const std::string& text);

  bool enabledBefore = false;
  // The unknown id last warned about: one warning per id, not one a frame.
  std::optional<int> warnedId;
};

}  // namespace touchline
