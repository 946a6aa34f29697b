#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// The season vote: its fetcher and dispatcher, and a canvas with the background picture, the
// voting screen with the player wheel, the instruction screen, the header with its menu and the
// loading cover, run by the season controller.
void BuildSeasonVoteScene(platform::Runtime& runtime);

}  // namespace touchline::scenes
