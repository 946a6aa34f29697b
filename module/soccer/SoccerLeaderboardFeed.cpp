/*
 * Passes leaderboard documents from the DataDispatcher to the screen, turned into rows on the way.
 * Start subscribes before it calls Refresh, so the listener is in place when the request goes out.
 */
#include "module/soccer/SoccerLeaderboardFeed.h"

#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/soccer/LeaderBoardScreen.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace touchline {

LeaderBoardModel SoccerLeaderboardFeed::ToLeaderBoardModel(const LeaderboardModel& board) {
  LeaderBoardModel model;
  // Calling front() on an empty vector is undefined, hence the early return.
  if (board.scores.empty()) return model;
  const std::vector<touchline::users>& ranked = board.scores.front().users;
  model.LeaderDatas.reserve(ranked.size());
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    // Rank comes from the place in the list, not from the points: two users with 12 points each in
    // the first two places get ranks 1 and 2.
    model.LeaderDatas.push_back(
        {static_cast<int>(i) + 1, ranked[i].userName, ranked[i].score.score});
  }
  return model;
}

void SoccerLeaderboardFeed::Start() {
  DataDispatcher* dispatcher = DataDispatcher::Instance(GetRuntime());
  if (dispatcher == nullptr || screen == nullptr) {
    GetLog().Warning("[SoccerLeaderboardFeed] no DataDispatcher or screen in the scene");
    return;
  }
  dispatcher->LeaderBoardModelReceived.Subscribe(*this, [this](const LeaderboardModel& board) {
    screen->SetLeaderBoardScreen.Raise(ToLeaderBoardModel(board));
  });
  Refresh();
}

void SoccerLeaderboardFeed::Refresh() {
  if (DataFetcher* fetcher = DataFetcher::Instance(GetRuntime())) {
    fetcher->SoccerLeaderBoardData.Raise();
  } else {
    GetLog().Warning("[SoccerLeaderboardFeed] no DataFetcher in the scene");
  }
}

}  // namespace touchline
