#pragma once

#include <string>
#include <vector>

#include "module/match/data/LeaderboardModel.h"
#include "module/match/data/LeaderboardPlayerDetails.h"
#include "module/match/ui/LeaderboardScreen.h"
#include "module/match/ui/PrefrencesPopUpScreen.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollView.h"
#include "tests/match_shell/ShellFixture.h"

namespace touchline::testing {

// The match game's scene on its leaderboard, with the documents handed in as the controller
// would pass them.
class StandingsFixture : public ShellFixture {
 protected:
  LeaderboardScreen& Screen() { return Get<LeaderboardScreen>("leaderboardScreen"); }
  PrefrencesPopUpScreen& Popup() { return Get<PrefrencesPopUpScreen>("prefrencesPopUpScreen"); }
  platform::RecyclingList& UsersList() { return Get<platform::RecyclingList>("scroll"); }
  platform::ScrollView& PlayersView() { return Get<platform::ScrollView>("playersScroll"); }

  // Post mode, then the leaderboard through the header's menu, which has closed again.
  void OpenLeaderboard() {
    ReachPostMode();
    TapMenu("leaderboad");
    Settle(HeadlineArea::MenuOpenSeconds + 0.5);
  }

  // `count` users, best first; the one at `boldAt` is the requester.
  static LeaderboardModel Users(int count, int boldAt = -1) {
    LeaderboardModel model;
    model.scores.emplace_back();
    for (int i = 0; i < count; ++i) {
      users user;
      user.userName = "Fan " + std::to_string(i + 1);
      user.sessionId = "session-" + std::to_string(i + 1);
      user.bold = i == boldAt;
      user.score.score = 100 - i;
      model.scores.front().users.push_back(user);
    }
    return model;
  }
  static std::vector<LeaderboardPlayerDetails> Players(int count) {
    std::vector<LeaderboardPlayerDetails> tally;
    for (int i = 0; i < count; ++i) {
      tally.push_back({"Player " + std::to_string(i + 1), "p" + std::to_string(i + 1),
                       std::string(NoServer) + "p" + std::to_string(i + 1) + ".png", 20 - i});
    }
    return tally;
  }
  void UsersArrive(const LeaderboardModel& model) {
    Controller().OnLeaderboardModelReceived(model);
    Tick();
  }
  void PlayersArrive(const std::vector<LeaderboardPlayerDetails>& tally) {
    Controller().OnLeaderboardPlayerReceived(tally);
    Tick();
  }
};

}  // namespace touchline::testing
