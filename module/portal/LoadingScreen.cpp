/*
 * Fills in the texts at start, then leaves a timed task to fade the warning in.
 */
#include "module/portal/LoadingScreen.h"

#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace touchline::ARPortalSubmodule {

void LoadingScreen::Start() {
  if (loading != nullptr) loading->SetText(LoadingText);
  // Without a warning text no task starts, so ShowWarningLater can dereference it unchecked.
  if (internetWarning == nullptr) return;
  internetWarning->SetText(InternetWarningText);
  StartTask(ShowWarningLater());
}

platform::Task LoadingScreen::ShowWarningLater() {
  co_await platform::WaitSeconds(WarningDelaySeconds);
  platform::Fade(*internetWarning, 1, WarningFadeSeconds);
}

}  // namespace touchline::ARPortalSubmodule
