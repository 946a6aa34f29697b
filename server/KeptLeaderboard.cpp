#include "server/KeptLeaderboard.h"

namespace touchline::server {

std::shared_ptr<const LeaderboardDocument> KeptLeaderboard::For(
    const std::shared_ptr<const Standings>& standings,
    const std::shared_ptr<const std::set<std::string>>& notSharing) {
  // The store hands out the same objects until either changes. Made under the lock: whoever
  // arrives meanwhile wants the same document.
  std::lock_guard lock(mutex);
  if (!kept || standings != standingsMadeFrom || notSharing != notSharingMadeFrom) {
    kept = std::make_shared<const LeaderboardDocument>(*standings, *notSharing);
    standingsMadeFrom = standings;
    notSharingMadeFrom = notSharing;
  }
  return kept;
}

}  // namespace touchline::server
