#pragma once

#include "module/scenes/PlayerWheel.h"

namespace touchline {
class VotingScreen;
}

namespace touchline::scenes {

// The content of the voting screen's object (a screen area with its opacity group): the
// prediction question at the top, the player wheel's window, and the snack bar at the bottom,
// with the screen's references set. The area needs the wheel's window height plus about 300.
PlayerWheelParts BuildVotingScreenContent(VotingScreen& screen);

}  // namespace touchline::scenes
