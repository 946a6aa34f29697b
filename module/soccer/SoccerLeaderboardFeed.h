#pragma once

#include <string_view>

#include "module/match/data/LeaderboardModel.h"
#include "module/soccer/LeaderBoardModel.h"
#include "platform/runtime/Component.h"

namespace touchline {

class LeaderBoardScreen;

// Brings the soccer leaderboard document to the soccer leaderboard screen: asks the data
// fetcher for it when it starts (and on Refresh) and fills the screen with the document's first
// group, ranked by position. Until an answer arrives the screen keeps what it shows.
class SoccerLeaderboardFeed : public platform::Component {
 public:
  LeaderBoardScreen* screen = nullptr;

  // The rows of the first group: rank is position + 1, the score the user's points. A document
  // without groups gives no rows.
  static LeaderBoardModel ToLeaderBoardModel(const LeaderboardModel& board);

  void Refresh();

  std::string_view TypeName() const override { return "SoccerLeaderboardFeed"; }

 protected:
  void Start() override;
};

}  // namespace touchline
