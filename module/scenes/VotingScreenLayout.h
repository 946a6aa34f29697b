#pragma once

#include "module/scenes/PlayerWheel.h"

namespace touchline {
class VotingScreen;
}

namespace touchline::scenes {

// What the voting screen's builder made.
struct VotingScreenParts {
  VotingScreen* screen = nullptr;
  PlayerWheelParts wheel;
};

// The voting screen as a full-screen panel under `parent`, hidden: the prediction question at
// the top, the player wheel, and the snack bar at the bottom, with the screen's references set.
VotingScreenParts BuildVotingScreen(platform::Object& parent);

}  // namespace touchline::scenes
