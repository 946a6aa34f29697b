#pragma once

#include <set>
#include <string>
#include <vector>

#include "server/Standings.h"

namespace touchline::server {

// The Overall leaderboard of one ranking and one set of sharing choices, written once and put
// together for each requester: what differs between them is only which row is bold, whether
// the requester's own hidden rows show, and so the total. Users who chose not to share
// (`notSharing`, by e-mail) are left out, except from their own view.
class LeaderboardDocument {
 public:
  LeaderboardDocument(const Standings& standings, const std::set<std::string>& notSharing);

  std::string For(const std::string& requesterEmail) const;

 private:
  struct Row {
    std::vector<std::string> emails;
    int score = 0;
    bool hidden = false;
    std::string plain;
    std::string bold;
  };

  std::vector<Row> rows;
  // Around the total: what comes before it, and what follows up to the first row.
  std::string head;
  std::string spanAndUsers;
};

}  // namespace touchline::server
