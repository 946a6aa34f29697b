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
#include <string_view>
#include <vector>

#include "server/ConnectionPool.h"
#include "server/KeptValue.h"
#include "server/Scenario.h"
#include "server/Standings.h"
#include "server/StoreDatabase.h"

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

// The server's data: the scenario, votes and sharing choices, in an SQLite file of this process
// or a PostgreSQL database that several instances share. Safe to use from the listener's worker
// threads. Writes are short transactions on connections of their own; reads never wait for
// them. Vote counts and standings are kept up to date in each vote's own transaction; what
// this instance derives and keeps (targets, ranking, the e-mails not sharing) is made again
// only after a write, its own or one another instance announces.
class Store {
 public:
  static constexpr const char* FileName = StoreDatabase::DefaultFileName;

  // `databaseUrl` is "sqlite:PATH" or "postgresql://…". Creates or upgrades the schema; throws
  // on failure (StoreUnavailable when the database cannot be reached).
  explicit Store(const std::string& databaseUrl);
  // The SQLite file in `folder`.
  explicit Store(const std::filesystem::path& folder);
  // Whether the store could be opened, found without creating anything.
  static bool Check(const std::string& databaseUrl, std::string* error);
  static bool Check(const std::filesystem::path& folder, std::string* error);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  StoreDialect Dialect() const { return database->Dialect(); }

  // Replaces the targets, fan votes and soccer scores. Real votes and sharing choices survive
  // a restart but not a reset (`forgetUsers`).
  void LoadScenario(const Scenario& scenario, bool forgetUsers);
  // Loads the scenario only into a database that has none: instances that start on a shared
  // database serve the one the first of them made. True when this call loaded it.
  bool LoadScenarioIfNone(const Scenario& scenario);
  // The seed of the scenario the database holds.
  std::optional<std::uint32_t> ScenarioSeed() const;

  std::vector<ScenarioTarget> Targets(TargetKind kind) const;
  std::optional<ScenarioTarget> FindTarget(const std::string& targetName) const;
  void SetTargetTimes(const std::string& targetName, double startTime, double endTime);
  // Marks exactly the given responses correct.
  void SetCorrect(const std::string& targetName, const std::vector<std::string>& responses);

  // Stores the vote unless the same session's vote on the target was signed later: a replayed
  // older request must not undo a newer answer. Equal time stamps replace (a retry, or a
  // change of mind within the second). The database decides, so the rule holds across
  // instances.
  VoteOutcome SaveVote(const StoredVote& vote, std::int64_t nowMilliseconds);
  VoteCounts CountVotes() const;
  std::vector<StoredVote> VotesByEmail(const std::string& email) const;
  std::optional<StoredVote> VoteOf(const std::string& targetName,
                                   const std::string& sessionId) const;
  // Oldest first, so ties in a ranking go to whoever played first.
  std::vector<StoredVote> AllVotes() const;
  // The overall match ranking as of now, from every write acknowledged before the call. The
  // first call to find a match ended scores it, once for every instance.
  std::shared_ptr<const Standings> MatchStandings(std::int64_t nowMilliseconds);

  void SaveSharingChoice(const std::string& email, bool share, std::int64_t nowMilliseconds);
  std::optional<bool> SharingChoice(const std::string& email) const;
  // The e-mail addresses whose latest choice is not to share.
  // Kept between writes like the ranking: every leaderboard request asks for it.
  std::shared_ptr<const std::set<std::string>> EmailsNotSharing() const;

  std::vector<SoccerScore> SoccerScores() const;

  // This instance's version of the data: it moves on every write this instance commits and on
  // every write another instance announces (or may have made while the announcements were
  // not heard). Equal values mean nothing changed in between; values are not comparable
  // across instances.
  const std::atomic<std::uint64_t>& Writes() const { return writes; }

 private:
  struct TargetTable;
  // What a write changed, as announced to the other instances.
  enum Change : unsigned { TargetsChanged = 1, VotesChanged = 2, SharingChanged = 4 };

  // Runs `write(connection)` in a write transaction; it returns what it changed (0: nothing),
  // which is announced with the commit and counted once committed.
  template <typename Write>
  void Written(Write write);
  template <typename Read>
  auto Reading(Read read) const;
  void Announce(StoreConnection& db, unsigned changes);
  void Count(unsigned changes);
  void Heard(std::string_view payload);
  void Load(StoreConnection& db, const Scenario& scenario, bool forgetUsers);
  std::shared_ptr<const TargetTable> KeptTargets() const;
  // Scores the match targets that have ended by now and are not scored yet.
  void ScoreEndedMatches(std::int64_t nowMilliseconds);
  void Unscore(StoreConnection& db, const std::string& targetName);

  std::unique_ptr<StoreDatabase> database;
  const StoreDialect dialect;
  // The SQL that differs between the back ends.
  const std::string votesInOrder;
  const std::string saveVote;
  const std::string targetForVote;
  const std::string selectStandings;
  mutable ConnectionPool writers;
  mutable ConnectionPool readers;
  // Tells this instance's announcements from the others'.
  const std::string instance;
  std::atomic<std::uint64_t> writes{0};
  std::atomic<std::uint64_t> targetWrites{0};
  std::atomic<std::uint64_t> rankingWrites{0};
  std::atomic<std::uint64_t> sharingWrites{0};
  std::mutex scoring;
  mutable KeptValue<TargetTable> targets;
  mutable KeptValue<Standings> standings;
  mutable KeptValue<std::set<std::string>> notSharing;
};

}  // namespace touchline::server
