#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/KeptValue.h"
#include "server/Scenario.h"
#include "server/Standings.h"
#include "server/StoreConnection.h"

namespace touchline::server {

// A user's answer to one target; per target and session the one signed last is the one that
// counts.
struct StoredVote {
  std::string targetName;
  std::string userName;
  std::string userEmail;
  std::string sessionId;
  std::string response;
  bool valid = false;
  std::int64_t ts = 0;  // the vote's signed time stamp; 0 for the seeded fans
};

// Vote counts by target name, then response id.
using VoteCounts = std::map<std::string, std::map<std::string, int>>;

enum class VoteOutcome { Stored, Superseded };

// The server's SQLite file: the scenario, votes and sharing choices. Safe to use from the
// listener's worker threads. Writes go one at a time through one connection and are short;
// reads run side by side on connections of their own and never wait for a write (WAL).
// Vote counts are kept up to date in each vote's own transaction; the ranking, which reads
// every vote, is kept between writes.
class Store {
 public:
  static constexpr const char* FileName = "touchline-server.db";

  explicit Store(const std::filesystem::path& folder);  // throws on failure
  // Whether the store could be opened in `folder`, found without creating anything.
  static bool Check(const std::filesystem::path& folder, std::string* error);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Replaces the targets, fan votes and soccer scores. Real votes and sharing choices survive
  // a restart but not a reset (`forgetUsers`).
  void LoadScenario(const Scenario& scenario, bool forgetUsers);

  std::vector<ScenarioTarget> Targets(TargetKind kind) const;
  std::optional<ScenarioTarget> FindTarget(const std::string& targetName) const;
  void SetTargetTimes(const std::string& targetName, double startTime, double endTime);
  // Marks exactly the given responses correct.
  void SetCorrect(const std::string& targetName, const std::vector<std::string>& responses);

  // Stores the vote unless the same session's vote on the target was signed later: a replayed
  // older request must not undo a newer answer. Equal time stamps replace (a retry, or a
  // change of mind within the second).
  VoteOutcome SaveVote(const StoredVote& vote, std::int64_t nowMilliseconds);
  VoteCounts CountVotes() const;
  std::vector<StoredVote> VotesByEmail(const std::string& email) const;
  std::optional<StoredVote> VoteOf(const std::string& targetName,
                                   const std::string& sessionId) const;
  // Oldest first, so ties in a ranking go to whoever played first.
  std::vector<StoredVote> AllVotes() const;
  // The overall match ranking as of now, from every write acknowledged before the call.
  std::shared_ptr<const Standings> MatchStandings(std::int64_t nowMilliseconds) const;

  void SaveSharingChoice(const std::string& email, bool share, std::int64_t nowMilliseconds);
  std::optional<bool> SharingChoice(const std::string& email) const;
  // The e-mail addresses whose latest choice is not to share.
  // Kept between writes like the ranking: every leaderboard request asks for it.
  std::shared_ptr<const std::set<std::string>> EmailsNotSharing() const;

  std::vector<SoccerScore> SoccerScores() const;

  // Counts the committed writes, for whoever keeps what it derives from the store.
  const std::atomic<std::uint64_t>& Writes() const { return writes; }

 private:
  class Readers;
  class Reader;

  // Runs `write` in a write transaction and counts it once committed.
  template <typename Write>
  void Written(Write write);

  std::filesystem::path folder;
  mutable std::mutex writeMutex;
  std::unique_ptr<StoreConnection> writer;
  std::unique_ptr<Readers> readers;
  std::atomic<std::uint64_t> writes{0};
  mutable KeptValue<Standings> standings;
  mutable KeptValue<std::set<std::string>> notSharing;
};

}  // namespace touchline::server
