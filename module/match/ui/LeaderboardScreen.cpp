#include "module/match/ui/LeaderboardScreen.h"

#include "module/match/data/DataFetcher.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Text.h"

namespace touchline {

void LeaderboardScreen::Start() {
  UserDataReceived.Subscribe(*this,
                             [this](const LeaderboardModel& model) { OnUserDataReceived(model); });
  PlayerDataReceived.Subscribe(*this, [this](const std::vector<LeaderboardPlayerDetails>& tally) {
    players = tally.size();
  });
  ShowScreen.Subscribe(*this, [this] {
    if (DataFetcher* fetcher = DataFetcher::Instance(GetRuntime()))
      fetcher->LeaderBoardData.Raise();
  });
}

void LeaderboardScreen::OnUserDataReceived(const LeaderboardModel& model) {
  leaderboardModel = model;
  if (platform::Text* notice = loading.Get()) notice->GetObject().SetActive(false);
  const std::vector<users>* ranked = model.scores.empty() ? nullptr : &model.scores.front().users;
  for (std::size_t i = 0; i < userRows.size(); ++i) {
    const bool filled = ranked != nullptr && i < ranked->size();
    if (platform::Object* root = userRows[i].root.Get()) root->SetActive(filled);
    platform::Text* line = userRows[i].line.Get();
    if (!filled || line == nullptr) continue;
    const users& user = (*ranked)[i];
    line->SetText(std::to_string(i + 1) + "   " + user.userName + "   " +
                  std::to_string(user.score.score));
    line->SetStyle(user.bold ? platform::FontStyle::Bold : platform::FontStyle::Normal);
  }
}

void LeaderboardScreen::WriteState(platform::StateWriter& state) const {
  const std::size_t userCount = leaderboardModel && !leaderboardModel->scores.empty()
                                    ? leaderboardModel->scores.front().users.size()
                                    : 0;
  state.Field("users", userCount);
  state.Field("players", players);
}

}  // namespace touchline
