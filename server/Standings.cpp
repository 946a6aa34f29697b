/*
 * Turns votes into the match ranking. Rank gathers them into one row per session, gives a point
 * for each vote that Won accepts, then sorts and cuts. SameTargetsFinished tells whether a ranking
 * made at one moment still holds at another, as points depend on time only through Finished.
 */
#include "server/Standings.h"

#include <algorithm>
#include <unordered_map>

#include "server/Store.h"

namespace touchline::server {

bool Won(const ScenarioTarget& target, const std::string& response, std::int64_t nowMilliseconds) {
  if (!Finished(target, nowMilliseconds)) return false;
  return std::any_of(
      target.responses.begin(), target.responses.end(),
      [&](const ScenarioResponse& r) { return r.correct && r.response == response; });
}

bool SameTargetsFinished(const std::vector<ScenarioTarget>& targets, std::int64_t oneMoment,
                         std::int64_t otherMoment) {
  return std::all_of(targets.begin(), targets.end(), [&](const ScenarioTarget& target) {
    return Finished(target, oneMoment) == Finished(target, otherMoment);
  });
}

bool StandingsRow::HasEmail(const std::string& email) const {
  return !email.empty() && std::find(emails.begin(), emails.end(), email) != emails.end();
}

Standings Standings::Rank(std::vector<ScenarioTarget> matchTargets,
                          const std::vector<StoredVote>& votesOldestFirst,
                          std::int64_t nowMilliseconds) {
  Standings standings;
  standings.rankedAt = nowMilliseconds;
  standings.targets = std::move(matchTargets);
  std::unordered_map<std::string_view, const ScenarioTarget*> targets;
  // The map points into standings.targets, so it is filled after the move, and that vector must
  // not change while votes are counted.
  for (const ScenarioTarget& target : standings.targets) {
    targets.emplace(target.targetName, &target);
  }
  std::vector<StandingsRow>& rows = standings.rows;
  std::unordered_map<std::string_view, std::size_t> bySession;
  for (const StoredVote& vote : votesOldestFirst) {
    auto target = targets.find(vote.targetName);
    if (target == targets.end()) continue;
    // Holds row indexes, since push_back may move the rows. Rows thus stand in order of each
    // session's first counted vote, which stable_sort keeps among equal scores.
    auto [slot, added] = bySession.try_emplace(vote.sessionId, rows.size());
    if (added) rows.push_back({vote.userName, vote.sessionId, {}, 0});
    StandingsRow& row = rows[slot->second];
    row.userName = vote.userName;
    // HasEmail is false for an empty address, so emptiness is tested separately to keep blanks out
    // of the list.
    if (!row.HasEmail(vote.userEmail) && !vote.userEmail.empty()) {
      row.emails.push_back(vote.userEmail);
    }
    if (Won(*target->second, vote.response, nowMilliseconds)) ++row.score;
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const StandingsRow& a, const StandingsRow& b) { return a.score > b.score; });
  if (rows.size() > Length) rows.resize(Length);
  return standings;
}

}  // namespace touchline::server
