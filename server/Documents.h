#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/FeedTemplate.h"
#include "server/Scenario.h"
#include "server/ServerUrls.h"
#include "server/Store.h"

namespace touchline::server {

// The feed and user documents of the game servers, derived from the scenario and the stored
// votes. Keys come in the order the module's records declare them. A user without data gets
// "{}", which the module reads as "nothing yet".
class Documents {
 public:
  Documents(const ServerUrls& urls, std::int64_t nowMilliseconds)
      : urls(urls), nowMilliseconds(nowMilliseconds) {}

  // Targets feed (also the season and goal-of-the-season feeds), its counts (seed counts plus
  // votes) to be filled in.
  FeedTemplate Feed(const std::vector<ScenarioTarget>& targets) const;
  // One entry per target the user (by e-mail) has voted on, in feed order.
  std::string History(const std::vector<ScenarioTarget>& targets,
                      const std::vector<StoredVote>& votes) const;
  std::string Score(const std::vector<ScenarioTarget>& targets,
                    const std::vector<StoredVote>& votes) const;
  std::string SoccerLeaderboard(const std::vector<SoccerScore>& scores,
                                const std::string& requesterEmail) const;
  // The prize for a finished target that the user's answer won, else "{}".
  std::string Prize(const ScenarioTarget& target, const StoredVote* vote) const;

  bool Finished(const ScenarioTarget& target) const {
    return server::Finished(target, nowMilliseconds);
  }
  bool Won(const ScenarioTarget& target, const std::string& response) const {
    return server::Won(target, response, nowMilliseconds);
  }

 private:
  const ServerUrls& urls;
  std::int64_t nowMilliseconds;
};

// "2025-06-15T14:00:00Z" for milliseconds since 1970 UTC.
std::string IsoTime(double milliseconds);
// The start of the first target and the end of the last, as IsoTime; empty without targets.
std::pair<std::string, std::string> SeasonSpan(const std::vector<ScenarioTarget>& targets);

}  // namespace touchline::server
