#pragma once

namespace touchline {
class LeaderboardScreen;
}

namespace touchline::scenes {

// The content of the leaderboard screen's object (a screen area with its opacity group): the
// two tabs, the players' and the users' tables with their scroll views, the blur over the users'
// table, the settings button, the loading notice and the snack bar, with the screen's references
// set. The users' tab is selected at first.
void BuildLeaderboardScreenContent(LeaderboardScreen& screen);

}  // namespace touchline::scenes
