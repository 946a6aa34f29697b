#pragma once

#include <string>

#include "module/scenes/PlayerWheel.h"

namespace touchline::platform {
class Text;
}

namespace touchline {
class WheelVotingScreen;
}

namespace touchline::scenes {

// What a voting screen's content is made of, beside the wheel's parts.
struct VotingScreenParts {
  PlayerWheelParts wheel;
  // The line above the wheel.
  platform::Text* heading = nullptr;
  platform::Text* snackBarText = nullptr;
};

// The content of a voting screen's object (a screen area with its opacity group): a line of
// text `headingTop` below the top (an object named `headingName`), the player wheel's window,
// and the snack bar at the bottom, hidden, with the screen's wheel and snack bar references set.
// The area needs the wheel's window height plus about 300 and `headingTop`.
VotingScreenParts BuildWheelVotingContent(WheelVotingScreen& screen, std::string headingName,
                                          float headingTop = 16);

}  // namespace touchline::scenes
