#pragma once

#include <string_view>

#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

namespace touchline::ARPortalSubmodule {

class ServerLoadImage;

// The onboarding panel: the splash picture for a few seconds, then the instructions picture
// under it until Next is tapped (or at once, when the configuration switches instructions
// off). Next tells the flow that the onboarding is over.
class OnboardingScreen : public GameScreen {
 public:
  static constexpr const char* SplashPage = "AR_PORTAL_SPLASH_SCREEN";
  static constexpr const char* MainCameraPage = "AR_PORTAL_MAIN_CAMERA_VIEW";
  static constexpr double SplashSeconds = 3;
  static constexpr float SplashFadeSeconds = 0.25f;

  enum class Step { NotStarted, Splash, Instructions, Done };

  platform::Event<> Next;
  // Full-screen pictures set in the scene, the splash on top.
  ServerLoadImage* splash = nullptr;
  ServerLoadImage* instructions = nullptr;

  // Called by the flow.
  void StartOnboarding();
  void HideSplash();
  // Bound to the Next button.
  void OnClickNext();

  Step CurrentStep() const { return step; }
  std::string_view TypeName() const override { return "ARPortalSubmodule.OnboardingScreen"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;

 private:
  void OnConfigReady();
  platform::Task HideSplashLater();

  Step step = Step::NotStarted;
};

}  // namespace touchline::ARPortalSubmodule
