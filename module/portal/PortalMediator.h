#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Task.h"

namespace touchline {
class GameScreen;
}

namespace touchline::platform {
class MeshRenderer;
class Object;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {

class HintScreen;
class LoadingScreen;
class OnboardingScreen;
class ServerLoadImage;

// Runs the portal experience from scene start: fetches the configuration, keeps the loading
// panel up until the start-up pictures are in, runs the onboarding, then shows the scanning
// hint. Its configuration handler has to be the first portal handler of ConfigReady, so the
// scene creates it before every other portal component.
class PortalMediator : public platform::Component {
 public:
  static constexpr const char* ConfigUrlKey = "lumo_config";
  static constexpr const char* MainCameraPage = "AR_PORTAL_MAIN_CAMERA_VIEW";

  // Set in the scene.
  LoadingScreen* loadingScreen = nullptr;
  OnboardingScreen* onboardingScreen = nullptr;
  HintScreen* hintScreen = nullptr;
  GameScreen* generatePortal = nullptr;
  GameScreen* shareScreen = nullptr;
  GameScreen* captureSection = nullptr;
  ServerLoadImage* shareScreenSponsor = nullptr;
  ServerLoadImage* headerSponsor = nullptr;
  ServerLoadImage* headline = nullptr;
  ServerLoadImage* generate = nullptr;
  ServerLoadImage* capture = nullptr;
  // A hidden picture that loads the door's texture, and the door it goes to after onboarding.
  ServerLoadImage* portalDoorPlaceHolderImage = nullptr;
  platform::Object* portalDoorPlaceHolderObject = nullptr;
  platform::MeshRenderer* portalDoorMeshRenderer = nullptr;

  const std::string& ConfigURL() const { return configURL; }

  // Bound to the back button and the device back key.
  void Back();

  std::string_view TypeName() const override { return "ARPortalSubmodule.PortalMediator"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;

 private:
  void OnGetConfig();
  platform::Task WaitForConfigRequest(std::string uri);
  void OnConfigReceived(std::string_view message);

  void OnConfigReady();
  void OnAllImagesDownloaded();
  void OnNext();
  void Track(std::string_view typeMinor, std::string_view resourceMajor);

  std::string configURL;
};

}  // namespace touchline::ARPortalSubmodule
