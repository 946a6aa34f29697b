#pragma once

#include "module/scenes/WheelVotingLayout.h"

namespace touchline {
class VotingScreen;
}

namespace touchline::scenes {

// The match voting screen's content: the prediction question is the line at the top.
PlayerWheelParts BuildVotingScreenContent(VotingScreen& screen);

}  // namespace touchline::scenes
