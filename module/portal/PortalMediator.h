#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Task.h"

namespace touchline {
class GameScreen;
}

namespace touchline::platform {
class AudioSource;
class Camera;
class MeshRenderer;
class Object;
class RenderTexture;
class Text;
class Texture2D;
class VideoPlayer;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {

class HintScreen;
class HotspotController;
class LoadingScreen;
class OnboardingScreen;
class PortalController;
class ServerLoadImage;
struct hotspotComponent;

// Runs the portal experience from scene start to exit: fetches the configuration, keeps the
// loading panel up until the start-up pictures are in, runs the onboarding and the scanning
// hint, lets the user generate the portal, captures photos through a second camera and saves,
// shares or discards them. Its configuration handler has to be the first portal handler of
// ConfigReady, so the scene creates it before every other portal component.
class PortalMediator : public platform::Component {
 public:
  static constexpr const char* ConfigUrlKey = "lumo_config";
  static constexpr const char* MainCameraPage = "AR_PORTAL_MAIN_CAMERA_VIEW";
  static constexpr const char* GalleryAlbum = "ARPortal";
  static constexpr const char* ShareSubject = "ARPortal Share!";
  static constexpr const char* ShareErrorMessage = "Error sharing .Try again later";
  static constexpr float SavedFadeSeconds = 0.25f;
  static constexpr float SavedHoldSeconds = 1;
  static constexpr float OpenPortalPressSeconds = 0.25f;
  static constexpr float OpenPortalPressedY = 0.1f;
  static constexpr float AudioFadeSeconds = 0.5f;
  // Shown when the portal cannot open and the configuration carries no errorMessage.
  static constexpr const char* GenerateFailedText =
      "The portal cannot open right now. Please try again later.";

  // Set in the scene.
  LoadingScreen* loadingScreen = nullptr;
  OnboardingScreen* onboardingScreen = nullptr;
  PortalController* portalController = nullptr;
  HotspotController* hotspotController = nullptr;
  HintScreen* hintScreen = nullptr;
  GameScreen* generatePortal = nullptr;
  // On the generate panel, switched on with the configuration's errorMessage in its text when
  // the portal cannot open.
  platform::Object* generateError = nullptr;
  // The review panel: the photo with save, share and delete.
  GameScreen* shareScreen = nullptr;
  // The photo view: a texture image with an aspect-ratio fitter.
  platform::Object* screenshotImage = nullptr;
  // Renders what the photo shows into the capture texture.
  platform::Camera* shareTexCam = nullptr;
  platform::Text* mediaSavedText = nullptr;
  GameScreen* captureSection = nullptr;
  platform::Object* walkThroughText = nullptr;
  platform::Object* bookATour = nullptr;
  ServerLoadImage* shareScreenSponsor = nullptr;
  ServerLoadImage* headerSponsor = nullptr;
  // The second way to generate the portal; its third child is the part that moves when pressed.
  platform::Object* openPortalButton = nullptr;
  ServerLoadImage* headline = nullptr;
  ServerLoadImage* generate = nullptr;
  ServerLoadImage* capture = nullptr;
  platform::AudioSource* bgAudio = nullptr;
  // The opening ring's video player.
  platform::VideoPlayer* portalFire = nullptr;
  // A hidden picture that loads the door's texture, and the door it goes to after onboarding.
  ServerLoadImage* portalDoorPlaceHolderImage = nullptr;
  platform::Object* portalDoorPlaceHolderObject = nullptr;
  platform::MeshRenderer* portalDoorMeshRenderer = nullptr;

  std::string ScreenshotName = "screenshot.png";

  const std::string& ConfigURL() const { return configURL; }
  const std::string& ScreenShotPath() const { return screenShotPath; }
  const std::shared_ptr<platform::RenderTexture>& DynamicRTex() const { return dynamicRTex; }
  const std::shared_ptr<platform::Texture2D>& ScreenshotTex() const { return screenshotTex; }

  // Bound to the scene's buttons.
  void OnClickGeneratePortal();
  void OnOpenPortalButtonClick();
  void OnClickCapture();
  void SaveScreenShot();
  void ShareScreenShot();
  void DeleteScreenShot();
  void OnClickBookATour();
  void OnClickSponsor();
  // Also the device back key.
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
  void OnPlaneFound();
  void OnHotspotClicked(const hotspotComponent& hotspot);
  void MakeCaptureTexture();
  platform::Task TakeSnapshot();
  // Steps 1 to 5 of a save, the gallery's completion awaited in between.
  platform::Task SaveToGallery();
  void ShowSavedMessage();
  void BackToCapture();
  void ShowGenerateError();
  void Track(std::string_view typeMinor, std::string_view resourceMajor);

  std::string configURL;
  std::string screenShotPath;
  // The portal is being generated: further presses of either button are ignored.
  bool generating = false;
  std::shared_ptr<platform::RenderTexture> dynamicRTex;
  std::shared_ptr<platform::Texture2D> screenshotTex;
};

}  // namespace touchline::ARPortalSubmodule
