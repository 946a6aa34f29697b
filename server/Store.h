#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/Scenario.h"
#include "server/Sqlite.h"

namespace touchline::server {

// A user's answer to one target; the latest one per user and target is the one that counts.
struct StoredVote {
  std::string targetName;
  std::string userName;
  std::string userEmail;
  std::string sessionId;
  std::string response;
  bool valid = false;
};

// Vote counts by target name, then response id.
using VoteCounts = std::map<std::string, std::map<std::string, int>>;

// The server's SQLite file: the scenario, votes and sharing choices. Safe to use from the
// listener's worker threads; every call is one short transaction.
class Store {
 public:
  explicit Store(const std::filesystem::path& file);  // throws on failure

  // Replaces the targets, fan votes and soccer scores. Real votes and sharing choices survive
  // a restart but not a reset (`forgetUsers`).
  void LoadScenario(const Scenario& scenario, bool forgetUsers);

  std::vector<ScenarioTarget> Targets(TargetKind kind) const;
  std::optional<ScenarioTarget> FindTarget(const std::string& targetName) const;
  void SetTargetTimes(const std::string& targetName, double startTime, double endTime);
  // Marks exactly the given responses correct.
  void SetCorrect(const std::string& targetName, const std::vector<std::string>& responses);

  void SaveVote(const StoredVote& vote, std::int64_t nowMilliseconds);
  VoteCounts CountVotes() const;
  std::vector<StoredVote> VotesByEmail(const std::string& email) const;
  std::optional<StoredVote> VoteOf(const std::string& targetName,
                                   const std::string& sessionId) const;
  // Oldest first, so ties in a ranking go to whoever played first.
  std::vector<StoredVote> AllVotes() const;

  void SaveSharingChoice(const std::string& email, bool share, std::int64_t nowMilliseconds);
  std::optional<bool> SharingChoice(const std::string& email) const;
  // The e-mail addresses whose latest choice is not to share.
  std::set<std::string> EmailsNotSharing() const;

  std::vector<SoccerScore> SoccerScores() const;

 private:
  std::vector<ScenarioTarget> ReadTargets(SqliteQuery& query) const;
  std::vector<StoredVote> ReadVotes(SqliteQuery& query) const;

  mutable std::mutex mutex;
  mutable SqliteDatabase db;
};

}  // namespace touchline::server
