#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "server/LeaderboardDocument.h"
#include "server/Standings.h"

namespace touchline::server {

// The leaderboard document of the ranking and sharing choices the store keeps right now: made
// once when either is new, then put together per request.
class KeptLeaderboard {
 public:
  std::shared_ptr<const LeaderboardDocument> For(
      const std::shared_ptr<const Standings>& standings,
      const std::shared_ptr<const std::set<std::string>>& notSharing);

 private:
  std::mutex mutex;
  std::shared_ptr<const Standings> standingsMadeFrom;
  std::shared_ptr<const std::set<std::string>> notSharingMadeFrom;
  std::shared_ptr<const LeaderboardDocument> kept;
};

}  // namespace touchline::server
