#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// The soccer game's support pieces: the goalkeeper moving in front of a goal on a pitch, seen
// through a mouse-look camera, and the soccer leaderboard under it, filled from the soccer
// leaderboard document. Back returns to the host; Play again restarts the keeper.
void BuildSoccerScene(platform::Runtime& runtime);

}  // namespace touchline::scenes
