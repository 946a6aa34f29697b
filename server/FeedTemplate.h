#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "server/Store.h"

namespace touchline::server {

// A targets feed written with its vote counts left open, so that a new count of votes only
// fills them in: the text around them stays as it was until the targets (or which of them
// have ended) change.
class FeedTemplate {
 public:
  // One open count: where it goes in the text, what it counts and what it starts from.
  struct Count {
    std::string targetName;
    std::string response;
    int seedVotes = 0;
  };

  // `pieces` has one more element than `counts`: the text before each count, then the rest.
  FeedTemplate(std::vector<std::string> pieces, std::vector<Count> counts);

  std::string Fill(const VoteCounts& counts) const;

 private:
  std::vector<std::string> pieces;
  std::vector<Count> counts;
  std::size_t textBytes = 0;
};

}  // namespace touchline::server
