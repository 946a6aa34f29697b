/*
 * Schedules the connection warning at start and fades its text to full opacity once the delay has
 * passed.
 */
#include "module/match/ui/LoadingScreen.h"

#include "platform/json/StateWriter.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

void LoadingScreen::Start() {
  Schedule("ShowWarning", WarningDelaySeconds, [this] { ShowWarning(); });
}

void LoadingScreen::ShowWarning() {
  // Set before the text is looked up, so it records that the delay ran out even without a text.
  warningShown = true;
  if (platform::Text* warning = internetWarning.Get()) {
    platform::Fade(*warning, 1, WarningFadeSeconds);
  }
}

void LoadingScreen::WriteState(platform::StateWriter& state) const {
  state.Field("warningShown", warningShown);
}

}  // namespace touchline
