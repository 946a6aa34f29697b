#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "module/match/data/LeaderboardModel.h"
#include "module/match/data/LeaderboardPlayerDetails.h"
#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class Object;
class StateWriter;
class Text;
}  // namespace touchline::platform

namespace touchline {

// The standings screen. Every showing asks the fetcher for the leaderboard; the controller
// passes the parsed results in. For now the first users are listed as plain rows; the two
// tables with their tabs take their place.
class LeaderboardScreen : public GameScreen {
 public:
  std::string_view TypeName() const override { return "LeaderboardScreen"; }
  void WriteState(platform::StateWriter& state) const override;

  platform::Event<const LeaderboardModel&> UserDataReceived;
  platform::Event<const std::vector<LeaderboardPlayerDetails>&> PlayerDataReceived;
  std::optional<LeaderboardModel> leaderboardModel;

  // One listed user: the row and its "rank  name  points" line.
  struct UserRow {
    platform::WeakRef<platform::Object> root;
    platform::WeakRef<platform::Text> line;
  };

  // Scene content: the rows, and the loading notice.
  std::vector<UserRow> userRows;
  platform::WeakRef<platform::Text> loading;

 protected:
  void Start() override;

 private:
  void OnUserDataReceived(const LeaderboardModel& model);

  std::size_t players = 0;
};

}  // namespace touchline
