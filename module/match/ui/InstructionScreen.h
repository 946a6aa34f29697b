#pragma once

#include <string>
#include <string_view>

#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline {

class ServerLoadImage;

// Explains the game. The canvas controller shows it over the voting screen on the user's first
// visit; its sponsor picture links to the sponsor.
class InstructionScreen : public GameScreen {
 public:
  std::string_view TypeName() const override { return "InstructionScreen"; }

  // Bound to the exit control: drops pending calls of the screen, then announces the exit.
  void OnClickExitInstruction();
  // Bound to the sponsor picture; the scene supplies the link.
  void OnClickSponsor(const std::string& url);

  platform::Event<> ExitInstruction;
  // The controller sets its URL from the configuration.
  platform::WeakRef<ServerLoadImage> instructionSponsor;
};

}  // namespace touchline
