/*
 * Drops the screen's scheduled calls before it announces the exit, and opens the sponsor's link
 * through the platform.
 */
#include "module/match/ui/InstructionScreen.h"

#include "platform/device/LinkOpener.h"

namespace touchline {

void InstructionScreen::OnClickExitInstruction() {
  CancelAllScheduled();
  ExitInstruction.Raise();
}

void InstructionScreen::OnClickSponsor(const std::string& url) {
  platform::OpenUrl(GetRuntime(), url);
}

}  // namespace touchline
