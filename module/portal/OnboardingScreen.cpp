/*
 * Moves the panel forward through its steps, from splash to instructions to done, and never back.
 * StartOnboarding reports the splash page and starts a timed task; that task fades the splash and
 * either leaves the instructions up or finishes by calling OnClickNext itself. The pictures arrive
 * on a separate path, when Config announces that it is ready, so the timing does not wait for
 * them.
 */
#include "module/portal/OnboardingScreen.h"

#include "module/portal/Config.h"
#include "module/portal/NativeAnalytics.h"
#include "module/portal/ServerLoadImage.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiTweens.h"

namespace touchline::ARPortalSubmodule {
namespace {

std::string_view StepName(OnboardingScreen::Step step) {
  switch (step) {
    case OnboardingScreen::Step::NotStarted:
      return "notStarted";
    case OnboardingScreen::Step::Splash:
      return "splash";
    case OnboardingScreen::Step::Instructions:
      return "instructions";
    case OnboardingScreen::Step::Done:
      break;
  }
  return "done";
}

}  // namespace

void OnboardingScreen::Start() {
  if (Config* config = Config::Instance(GetRuntime())) {
    config->ConfigReady.Subscribe(*this, [this] { OnConfigReady(); });
  } else {
    GetLog().Warning("[OnboardingScreen] no Config in the scene; no pictures will come");
  }
}

void OnboardingScreen::OnConfigReady() {
  const Config* config = Config::Instance(GetRuntime());
  // The model is optional, so it is checked before use; without it neither picture gets an
  // address.
  if (config == nullptr || !config->ConfigModel) return;
  const ARPortalSubmodule::portal& portal = config->ConfigModel->portal;
  if (splash != nullptr) splash->SetAssetUrl(portal.splash.url);
  if (instructions != nullptr) instructions->SetAssetUrl(portal.instructions.url);
}

void OnboardingScreen::StartOnboarding() {
  // A repeated call would start a second timer and report the splash page twice.
  if (step != Step::NotStarted) return;
  step = Step::Splash;
  if (auto* bridge = NativeAnalytics::Instance(GetRuntime())) {
    bridge->SESSION_KEY = bridge->PageStart(SplashPage);
  }
  HideSplash();
}

void OnboardingScreen::HideSplash() {
  StartTask(HideSplashLater());
}

platform::Task OnboardingScreen::HideSplashLater() {
  co_await platform::WaitSeconds(SplashSeconds);
  // OnClickNext may have run during the wait. If it set Done after one second, the step must still
  // be Done at three, or a later tap would raise Next again.
  if (step == Step::Splash) step = Step::Instructions;
  if (splash != nullptr) {
    if (auto* picture = splash->GetComponent<platform::RawImage>()) {
      platform::Fade(*picture, 0, SplashFadeSeconds);
      // Taps now reach the instructions and their Next button under the splash.
      picture->SetRaycastTarget(false);
    }
  }
  platform::Runtime& runtime = GetRuntime();
  if (auto* bridge = NativeAnalytics::Instance(runtime)) bridge->PageEnd(bridge->SESSION_KEY);
  const Config* config = Config::Instance(runtime);
  // Only a loaded configuration can skip the instructions; without one they stay until Next is
  // tapped.
  if (config != nullptr && config->ConfigModel &&
      !config->ConfigModel->portal.instructions.isActive) {
    OnClickNext();
  }
}

void OnboardingScreen::OnClickNext() {
  // The panel is never shown again: a second tap (or the automatic step) changes nothing.
  if (step == Step::Done) return;
  step = Step::Done;
  HideScreen.Raise();
  if (auto* bridge = NativeAnalytics::Instance(GetRuntime())) {
    bridge->SESSION_KEY3 = bridge->PageStart(MainCameraPage);
  }
  // Raised last, so its handlers find the step at Done and the main camera page already reported.
  Next.Raise();
}

void OnboardingScreen::WriteState(platform::StateWriter& writer) const {
  writer.Field("step", StepName(step));
}

}  // namespace touchline::ARPortalSubmodule
