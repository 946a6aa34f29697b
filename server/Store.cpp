/*
 * Keeps targets, votes, rankings and sharing choices in SQLite or PostgreSQL. Most writes pass
 * through Written, which runs them in a transaction, announces the kinds of change to other
 * instances and then raises this instance's counters. The kept tables are reused while their
 * counter stands still and read again once it moves; Heard moves the counters for writes made
 * elsewhere. Vote counts, player scores and e-mail counts are adjusted with each vote, so that a
 * ranking need not go through the votes. A match's points enter the scores only once it has ended.
 */
#include "server/Store.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "server/Secrets.h"
#include "server/StoreSchema.h"

namespace touchline::server {
namespace {

using Transaction = StoreConnection::Transaction;

// The notifications every write sends with its commit: "<instance>:<changes>".
constexpr const char* Channel = "touchline_store";
// The advisory lock of the instance that plays the live demo.
constexpr std::int64_t LiveDemoLock = 7347040214;
// Compared with the kind column, where Load stores the same integer.
constexpr std::int64_t MatchKind = static_cast<int>(TargetKind::Match);
// A failing connection that waited in the pool is dropped and the call tried again on
// another; this many times at most.
constexpr int Attempts = 12;

// The left join keeps a target without responses as one row whose response columns are null.
// KeptTargets reads the columns by number and needs a target's rows next to each other, which the
// order gives.
constexpr const char* SelectTargets =
    "SELECT t.name, t.kind, t.start_time, t.end_time, t.home, t.away, t.game_id, t.title, "
    "r.response, r.seed_votes, r.player_name, r.player_id, r.player_number, r.player_image, "
    "r.player_position, r.enabled, r.correct, t.scored FROM targets t "
    "LEFT JOIN responses r ON r.target = t.name ORDER BY t.position, r.position";

// Ends in a space for the condition or order its users append. ReadVotes takes the columns by
// position, so change both together.
constexpr const char* SelectVotes =
    "SELECT target, user_name, user_email, session_id, response, valid, ts FROM votes ";

// The stored vote is replaced only by one signed as late or later; the row remembers what it
// replaced, so that the counts can move without reading it first. No row back: superseded.
constexpr const char* SaveVoteFormat =
    "INSERT INTO votes(target, session_id, user_name, user_email, response, valid, seeded, "
    "first_ms, updated_ms, ts, replaced_response, replaced_email) "
    "VALUES($1, $2, $3, $4, $5, $6, 0, $7, $7, $8, NULL, NULL) "
    "ON CONFLICT(target, session_id) DO UPDATE SET user_name = excluded.user_name, "
    "user_email = excluded.user_email, response = excluded.response, valid = excluded.valid, "
    "seeded = 0, updated_ms = excluded.updated_ms, ts = excluded.ts, "
    "replaced_response = votes.response, replaced_email = votes.user_email "
    "WHERE votes.ts <= excluded.ts "
    "RETURNING replaced_response, replaced_email, first_ms, ";

// Scoring a target adds a point to every player whose vote on it is correct; unscoring takes
// it back.
constexpr const char* MoveScoresOfCorrectVoters =
    "UPDATE players SET score = score + $2 WHERE session_id IN ("
    "SELECT v.session_id FROM votes v JOIN responses r "
    "ON r.target = v.target AND r.response = v.response WHERE v.target = $1 AND r.correct = 1)";

// The length is written out: a plan made for an unknown limit may sort every player. Each of
// those rows then takes its own e-mails (PostgreSQL, without statistics yet, would rather read
// them all).
std::string SelectStandings(StoreDialect dialect) {
  // The limit applies to players before their e-mails are joined: a player with three addresses
  // gives three rows but uses one of the 100 places.
  const std::string top =
      "SELECT p.session_id, p.user_name, p.score, e.email FROM ("
      "SELECT session_id, user_name, score, first_ms, first_seq FROM players "
      "ORDER BY score DESC, first_ms, first_seq LIMIT " +
      std::to_string(Standings::Length) + ") p ";
  // The test for votes above zero belongs to the join, not to a WHERE, which would drop players
  // left without an address.
  const std::string emails =
      dialect == StoreDialect::Postgres
          ? "LEFT JOIN LATERAL (SELECT email FROM player_emails WHERE session_id = p.session_id "
            "AND votes > 0) e ON TRUE "
          : "LEFT JOIN player_emails e ON e.session_id = p.session_id AND e.votes > 0 ";
  // A join promises no order, so it is stated again. MatchStandings relies on a player's rows
  // following each other.
  return top + emails + "ORDER BY p.score DESC, p.first_ms, p.first_seq, e.email";
}

// Fills the fields by position: the order of SelectVotes' columns must match that of StoredVote's
// members.
std::vector<StoredVote> ReadVotes(StoreQuery& query) {
  std::vector<StoredVote> votes;
  while (query.Next()) {
    votes.push_back({query.Text(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4),
                     query.Int(5) != 0, query.Int(6)});
  }
  return votes;
}

// The vote as both back ends' statements take it, $1 to $8.
StoreQuery& BindVote(StoreQuery& save, const StoredVote& vote, std::int64_t nowMilliseconds) {
  return save.Bind(1, vote.targetName)
      .Bind(2, vote.sessionId)
      .Bind(3, vote.userName)
      .Bind(4, vote.userEmail)
      .Bind(5, vote.response)
      .Bind(6, std::int64_t{vote.valid})
      .Bind(7, nowMilliseconds)
      .Bind(8, vote.ts);
}

// True when the statement returned a row, i.e. changed one; reads it to its end.
bool Changed(StoreQuery& query) {
  const bool changed = query.Next();
  query.Run();
  return changed;
}

// Takes one away from `from` and adds one to `to` in a table keyed by (key, column), for a
// vote that replaced `from` by `to`. Every vote takes the rows in one order, so that two votes
// never wait for each other's rows.
void MoveOne(StoreConnection& db, const char* decrement, const char* increment,
             const std::string& key, const std::optional<std::string>& from,
             const std::string& to) {
  // A repeated vote for the same value moves nothing. An empty optional means that nothing was
  // replaced, so there is only something to add.
  if (from && *from == to) return;
  auto take = [&] {
    // Empty strings are not counted on either side, so an empty value that was never added is not
    // taken away.
    if (from && !from->empty()) StoreQuery(db, decrement).Bind(1, key).Bind(2, *from).Run();
  };
  auto add = [&] {
    if (!to.empty()) StoreQuery(db, increment).Bind(1, key).Bind(2, to).Run();
  };
  // The smaller key goes first. A change from "A" to "B" takes from A and then adds to B; one from
  // "B" to "A" adds to A and then takes from B, so both lock A first.
  if (from && *from < to) {
    take();
    add();
  } else {
    add();
    take();
  }
}

}  // namespace

// One reading of the targets, shared by its readers and not changed afterwards. The members go
// together by index: scored[i] belongs to all[i], and byName gives that i.
struct Store::TargetTable {
  std::vector<ScenarioTarget> all;  // in feed order
  std::vector<bool> scored;         // whether its winners' points are in the standings
  std::unordered_map<std::string, std::size_t> byName;
};

Store::Store(const std::string& databaseUrl)
    : database(StoreDatabase::Open(databaseUrl)),
      dialect(database->Dialect()),
      votesInOrder(std::string(SelectVotes) + "ORDER BY first_ms, " + VoteOrderColumn(dialect)),
      saveVote(dialect == StoreDialect::Postgres
                   ? std::string("SELECT ") + SaveVoteFunction +
                         "($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"
                   : std::string(SaveVoteFormat) + VoteOrderColumn(dialect)),
      selectStandings(SelectStandings(dialect)),
      writers(*database, database->Writers()),
      readers(*database, database->Readers()),
      instance(RandomToken(16)) {
  {
    // The inner block returns the connection to the pool once the schema is ready, before
    // notifications can arrive.
    ConnectionPool::Lease lease = writers.Take();
    PrepareStoreSchema(*lease, dialect);
  }
  // Comes last because the callback uses the pools, the counters and this instance's name,
  // possibly while the constructor's caller is already at work.
  database->Listen(Channel, [this](std::string_view payload) { Heard(payload); });
}

Store::Store(const std::filesystem::path& folder) : Store(StoreDatabase::UrlInFolder(folder)) {}

Store::~Store() {
  // Stops the listener first: it calls back into the pools and counters.
  database.reset();
}

bool Store::Check(const std::string& databaseUrl, std::string* error) {
  return StoreDatabase::Check(databaseUrl, error);
}

bool Store::Check(const std::filesystem::path& folder, std::string* error) {
  return Check(StoreDatabase::UrlInFolder(folder), error);
}

// Runs the call with a writer connection and returns its result. A conflict is tried again on any
// connection, a lost connection only if it came used from the pool: a fresh one that fails means
// the database itself is away. The twelfth failure is passed on. The call may therefore run
// several times and must set its captured results anew each time.
template <typename Call>
auto Store::OnWriter(Call call) {
  for (int attempt = 1;; ++attempt) {
    ConnectionPool::Lease lease = writers.Take();
    try {
      return call(*lease);
    } catch (const StoreConflict&) {
      if (attempt >= Attempts) throw;
    } catch (const StoreUnavailable&) {
      // Each write here may run twice: a vote of the same ts replaces itself, the others set
      // what they set.
      if (!lease.Reused() || attempt >= Attempts) throw;
    }
  }
}

// Runs a write in one transaction. The callback returns the kinds of change it made as bits; 0
// still commits but announces and counts nothing.
template <typename Write>
void Store::Written(Write write) {
  OnWriter([&](StoreConnection& db) {
    StoreTransaction transaction(db, Transaction::Write);
    const unsigned changes = write(db);
    if (changes != 0) Announce(db, changes);
    // The counters move only after the commit. Raised earlier, they could let a reader fetch the
    // old rows and keep them under the new count.
    transaction.Commit();
    Count(changes);
  });
}

// Like OnWriter but on the readers' pool, without a transaction of its own and without a retry for
// conflicts. A callback that runs again starts with fresh local results.
template <typename Read>
auto Store::Reading(Read read) const {
  for (int attempt = 1;; ++attempt) {
    ConnectionPool::Lease lease = readers.Take();
    try {
      return read(*lease);
    } catch (const StoreUnavailable&) {
      if (!lease.Reused() || attempt >= Attempts) throw;
    }
  }
}

std::string Store::Announcement(unsigned changes) const {
  // The instance name is made of letters and digits, so the colon can only be the separator.
  return instance + ":" + std::to_string(changes);
}

void Store::Announce(StoreConnection& db, unsigned changes) {
  // SQLite has no notifications, so nothing is sent there.
  if (dialect != StoreDialect::Postgres) return;
  // PostgreSQL delivers a notification when the transaction commits and drops it on a rollback, so
  // the others do not hear of a write that failed.
  StoreQuery(db, "SELECT pg_notify($1, $2)")
      .Bind(1, std::string_view(Channel))
      .Bind(2, Announcement(changes))
      .Run();
}

// A change of targets also outdates the ranking, which holds match targets and their points.
// TargetsChanged alone thus raises targetWrites, rankingWrites and writes by one each,
// SharingChanged only sharingWrites and writes.
void Store::Count(unsigned changes) {
  if (changes == 0) return;
  if ((changes & TargetsChanged) != 0) targetWrites.fetch_add(1);
  if ((changes & (TargetsChanged | VotesChanged)) != 0) rankingWrites.fetch_add(1);
  if ((changes & SharingChanged) != 0) sharingWrites.fetch_add(1);
  writes.fetch_add(1);
}

void Store::Heard(std::string_view payload) {
  if (payload.empty()) {
    // Writes may have gone unheard, and a database that restarted has closed every
    // connection waiting in the pools.
    writers.DropIdle();
    readers.DropIdle();
    Count(TargetsChanged | VotesChanged | SharingChanged);
    return;
  }
  const std::size_t colon = payload.rfind(':');
  // This instance's own announcements come back to it too; they were counted when the write was
  // made.
  if (colon == std::string_view::npos || payload.substr(0, colon) == instance) return;
  // Stays 0 when no number follows the colon, and Count then does nothing.
  unsigned changes = 0;
  std::from_chars(payload.data() + colon + 1, payload.data() + payload.size(), changes);
  Count(changes);
}

// Replaces the scenario inside the caller's transaction, so that readers do not see it half
// loaded. The kept totals are rebuilt after the votes are in place, because the inserts here do
// not touch them.
void Store::Load(StoreConnection& db, const Scenario& scenario, bool forgetUsers) {
  db.Execute("DELETE FROM responses; DELETE FROM targets; DELETE FROM soccer;");
  // Without forgetUsers, real votes and sharing choices stay; SaveVote clears the seeded mark when
  // a user's vote replaces a seeded one.
  db.Execute(forgetUsers ? "DELETE FROM votes; DELETE FROM sharing;"
                         : "DELETE FROM votes WHERE seeded = 1;");
  // The position keeps the scenario's order, which SelectTargets restores.
  std::int64_t position = 0;
  for (const ScenarioTarget& target : scenario.targets) {
    StoreQuery(db,
               "INSERT INTO targets(name, kind, position, start_time, end_time, home, away, "
               "game_id, title) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9)")
        .Bind(1, target.targetName)
        .Bind(2, std::int64_t{static_cast<int>(target.kind)})
        .Bind(3, position++)
        .Bind(4, target.startTime)
        .Bind(5, target.endTime)
        .Bind(6, target.homeTeam)
        .Bind(7, target.awayTeam)
        .Bind(8, target.gameId)
        .Bind(9, target.title)
        .Run();
    std::int64_t responsePosition = 0;
    for (const ScenarioResponse& r : target.responses) {
      StoreQuery(db,
                 "INSERT INTO responses(target, position, response, seed_votes, player_name, "
                 "player_id, player_number, player_image, player_position, enabled, correct) "
                 "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)")
          .Bind(1, target.targetName)
          .Bind(2, responsePosition++)
          .Bind(3, r.response)
          .Bind(4, std::int64_t{r.seedVotes})
          .Bind(5, r.playerName)
          .Bind(6, r.playerId)
          .Bind(7, r.playerNumber)
          .Bind(8, r.playerImage)
          .Bind(9, r.playerPosition)
          .Bind(10, std::int64_t{r.playerEnabled})
          .Bind(11, std::int64_t{r.correct})
          .Run();
    }
  }
  // Seeded votes get 0, 1, 2 and so on as their first time, so they keep their listed order and
  // come before votes stamped with the current time.
  std::int64_t order = 0;
  for (const SeededVote& vote : scenario.fanVotes) {
    // Their ts of 0 lets a later signed vote replace them. On a conflict the row already there
    // wins, be it a kept user's vote or an earlier entry of the list.
    StoreQuery(db,
               "INSERT INTO votes(target, session_id, user_name, user_email, response, valid, "
               "seeded, first_ms, updated_ms, ts) VALUES($1, $2, $3, $4, $5, 1, 1, $6, $6, 0) "
               "ON CONFLICT DO NOTHING")
        .Bind(1, vote.targetName)
        .Bind(2, vote.sessionId)
        .Bind(3, vote.userName)
        .Bind(4, vote.userEmail)
        .Bind(5, vote.response)
        .Bind(6, order++)
        .Run();
  }
  // Settles ties between equal scores when SoccerScores reads them back.
  std::int64_t rank = 0;
  for (const SoccerScore& score : scenario.soccerScores) {
    StoreQuery(db,
               "INSERT INTO soccer(position, user_name, user_email, session_id, score) "
               "VALUES($1, $2, $3, $4, $5)")
        .Bind(1, rank++)
        .Bind(2, score.userName)
        .Bind(3, score.userEmail)
        .Bind(4, score.sessionId)
        .Bind(5, std::int64_t{score.score})
        .Run();
  }
  // Also mends the counts of a file from before they were kept.
  RebuildKeptTotals(db, dialect);
  // The table holds one row, with id 1. Its presence is what tells LoadScenarioIfNone that a
  // scenario is loaded.
  StoreQuery(db,
             "INSERT INTO scenario(id, seed) VALUES(1, $1) "
             "ON CONFLICT(id) DO UPDATE SET seed = excluded.seed")
      .Bind(1, std::int64_t{scenario.seed})
      .Run();
}

void Store::LoadScenario(const Scenario& scenario, bool forgetUsers) {
  Written([&](StoreConnection& db) {
    Load(db, scenario, forgetUsers);
    return unsigned{TargetsChanged | VotesChanged | SharingChanged};
  });
}

bool Store::LoadScenarioIfNone(const Scenario& scenario) {
  bool loaded = false;
  Written([&](StoreConnection& db) {
    // Set again on each run, since a retry may find the scenario that another instance has loaded
    // meanwhile.
    loaded = false;
    // Instances that start together: the first loads, the others find its scenario.
    if (dialect == StoreDialect::Postgres) db.Execute("LOCK TABLE scenario IN EXCLUSIVE MODE");
    {
      // The table lock, or SQLite's immediate transaction, is held until the commit, so no other
      // instance can load between this check and the insert.
      StoreQuery stored(db, "SELECT seed FROM scenario");
      if (stored.Next()) return 0u;
    }
    Load(db, scenario, false);
    loaded = true;
    return unsigned{TargetsChanged | VotesChanged | SharingChanged};
  });
  return loaded;
}

std::optional<std::uint32_t> Store::ScenarioSeed() const {
  return Reading([](StoreConnection& db) -> std::optional<std::uint32_t> {
    StoreQuery query(db, "SELECT seed FROM scenario");
    if (!query.Next()) return std::nullopt;
    return static_cast<std::uint32_t>(query.Int(0));
  });
}

// Gives the kept targets, reading them again only after targetWrites has moved. Time alone does
// not outdate them, hence the test that accepts any kept table.
std::shared_ptr<const Store::TargetTable> Store::KeptTargets() const {
  return targets.Get(
      targetWrites, [](const TargetTable&) { return true; },
      [&] {
        return Reading([](StoreConnection& db) {
          TargetTable table;
          StoreQuery query(db, SelectTargets);
          while (query.Next()) {
            std::string name = query.Text(0);
            // One row arrives per response, so a new target begins where the name changes: three
            // rows of one name become one target with three responses.
            if (table.all.empty() || table.all.back().targetName != name) {
              // Entered before the target is appended, while the size is still the index it will
              // get.
              table.byName.emplace(name, table.all.size());
              ScenarioTarget& target = table.all.emplace_back();
              table.scored.push_back(query.Int(17) != 0);
              target.targetName = std::move(name);
              target.kind = static_cast<TargetKind>(query.Int(1));
              target.startTime = query.Real(2);
              target.endTime = query.Real(3);
              target.homeTeam = query.Text(4);
              target.awayTeam = query.Text(5);
              target.gameId = query.Text(6);
              target.title = query.Text(7);
            }
            // A target without responses has a single row with nulls here; the target itself has
            // been added above.
            if (query.IsNull(8)) continue;
            ScenarioResponse& r = table.all.back().responses.emplace_back();
            r.response = query.Text(8);
            r.seedVotes = static_cast<int>(query.Int(9));
            r.playerName = query.Text(10);
            r.playerId = query.Text(11);
            r.playerNumber = query.Text(12);
            r.playerImage = query.Text(13);
            r.playerPosition = query.Text(14);
            r.playerEnabled = query.Int(15) != 0;
            r.correct = query.Int(16) != 0;
          }
          return table;
        });
      });
}

std::vector<ScenarioTarget> Store::Targets(TargetKind kind) const {
  std::shared_ptr<const TargetTable> table = KeptTargets();
  std::vector<ScenarioTarget> found;
  for (const ScenarioTarget& target : table->all) {
    if (target.kind == kind) found.push_back(target);
  }
  return found;
}

// Returns a copy, so the caller's target does not change when the kept table is replaced.
std::optional<ScenarioTarget> Store::FindTarget(const std::string& targetName) const {
  std::shared_ptr<const TargetTable> table = KeptTargets();
  auto found = table->byName.find(targetName);
  if (found == table->byName.end()) return std::nullopt;
  return table->all[found->second];
}

// Takes a target's points out of the standings and marks it unscored. It must run before the
// correct responses change, because the points to take back are found through the present ones.
void Store::Unscore(StoreConnection& db, const std::string& targetName) {
  StoreQuery unscored(
      db, "UPDATE targets SET scored = 0 WHERE name = $1 AND scored = 1 RETURNING name");
  unscored.Bind(1, targetName);
  // No row means that it was not scored; taking points away then would push the scores too low.
  if (!Changed(unscored)) return;
  StoreQuery(db, MoveScoresOfCorrectVoters).Bind(1, targetName).Bind(2, std::int64_t{-1}).Run();
}

// Adds the points of matches that have ended since the last call. No timer is needed:
// MatchStandings calls it before each ranking.
void Store::ScoreEndedMatches(std::int64_t nowMilliseconds) {
  auto unscored = [&](const TargetTable& table, std::size_t i) {
    const ScenarioTarget& target = table.all[i];
    return target.kind == TargetKind::Match && !table.scored[i] &&
           Finished(target, nowMilliseconds);
  };
  auto anyUnscored = [&](const TargetTable& table) {
    for (std::size_t i = 0; i < table.all.size(); ++i) {
      if (unscored(table, i)) return true;
    }
    return false;
  };
  // The usual case, with nothing to score, is settled without waiting for the lock.
  if (!anyUnscored(*KeptTargets())) return;
  // One reader scores; the others then find the targets marked instead of each trying.
  std::lock_guard lock(scoring);
  // Read again under the lock, since the thread that held it before may have scored the same
  // matches.
  std::shared_ptr<const TargetTable> table = KeptTargets();
  for (std::size_t i = 0; i < table->all.size(); ++i) {
    if (!unscored(*table, i)) continue;
    const std::string& name = table->all[i].targetName;
    // Each match has its own transaction, so points and mark are stored together, and a failure
    // later in the loop leaves earlier matches scored.
    Written([&](StoreConnection& db) {
      // Whoever marks it first adds the points; another instance may have been first.
      StoreQuery scored(db,
                        "UPDATE targets SET scored = 1 WHERE name = $1 AND scored = 0 "
                        "RETURNING name");
      scored.Bind(1, name);
      if (Changed(scored)) {
        StoreQuery(db, MoveScoresOfCorrectVoters).Bind(1, name).Bind(2, std::int64_t{1}).Run();
      }
      // Either way the kept table was behind.
      return unsigned{TargetsChanged};
    });
  }
}

void Store::SetTargetTimes(const std::string& targetName, double startTime, double endTime) {
  Written([&](StoreConnection& db) {
    // Scored again once it has ended by its new times.
    Unscore(db, targetName);
    StoreQuery(db, "UPDATE targets SET start_time = $1, end_time = $2 WHERE name = $3")
        .Bind(1, startTime)
        .Bind(2, endTime)
        .Bind(3, targetName)
        .Run();
    return unsigned{TargetsChanged};
  });
}

void Store::SetCorrect(const std::string& targetName, const std::vector<std::string>& responses) {
  Written([&](StoreConnection& db) {
    // First of all, while the old correct responses still show who received points. The match is
    // scored anew at the next ranking if it has ended.
    Unscore(db, targetName);
    // Clearing all first makes the given list complete: an empty list leaves no winner, and
    // several names give several.
    StoreQuery(db, "UPDATE responses SET correct = 0 WHERE target = $1").Bind(1, targetName).Run();
    for (const std::string& response : responses) {
      StoreQuery(db, "UPDATE responses SET correct = 1 WHERE target = $1 AND response = $2")
          .Bind(1, targetName)
          .Bind(2, response)
          .Run();
    }
    return unsigned{TargetsChanged};
  });
}

// Stores a vote unless the session already has one for this target with a later ts. Superseded
// means that nothing was changed and no counter moved.
VoteOutcome Store::SaveVote(const StoredVote& vote, std::int64_t nowMilliseconds) {
  if (dialect == StoreDialect::Postgres) {
    // One statement, committed on its own: a round trip where the steps below take nine.
    const bool stored = OnWriter([&](StoreConnection& db) {
      StoreQuery save(db, saveVote);
      // The channel and the announcement go along as parameters because this path bypasses Written
      // and Announce.
      BindVote(save, vote, nowMilliseconds)
          .Bind(9, std::string_view(Channel))
          .Bind(10, Announcement(VotesChanged));
      const bool saved = save.Next() && save.Int(0) != 0;
      save.Run();
      return saved;
    });
    if (!stored) return VoteOutcome::Superseded;
    // Counted after the statement has committed, for the same reason as in Written.
    Count(VotesChanged);
    return VoteOutcome::Stored;
  }
  VoteOutcome outcome = VoteOutcome::Stored;
  Written([&](StoreConnection& db) -> unsigned {
    bool match = false;
    bool scored = false;
    {
      // A name that is not among the targets leaves both flags false: the vote is stored and
      // counted but stays out of the ranking.
      StoreQuery target(db, "SELECT kind, scored FROM targets WHERE name = $1");
      target.Bind(1, vote.targetName);
      if (target.Next()) {
        match = target.Int(0) == MatchKind;
        scored = target.Int(1) != 0;
      }
    }
    std::optional<std::string> replacedResponse;
    std::optional<std::string> replacedEmail;
    std::int64_t firstMs = 0;
    std::int64_t firstSeq = 0;
    {
      StoreQuery save(db, saveVote);
      BindVote(save, vote, nowMilliseconds);
      // No row means that the stored vote has a later ts; leaving here keeps the totals untouched.
      if (!save.Next()) {
        outcome = VoteOutcome::Superseded;
        return 0u;
      }
      // Null stands for a first vote, which differs from a replaced vote whose text was empty.
      if (!save.IsNull(0)) replacedResponse = save.Text(0);
      if (!save.IsNull(1)) replacedEmail = save.Text(1);
      // Taken from the row, not from the present time: a changed vote keeps the moment of the
      // first one.
      firstMs = save.Int(2);
      firstSeq = save.Int(3);
    }
    // Set again because an earlier run of this callback may have left Superseded behind.
    outcome = VoteOutcome::Stored;
    // Changing "A" to "B" lowers A's count by one and raises B's; the same answer again leaves
    // both alone.
    MoveOne(db, "UPDATE vote_counts SET votes = votes - 1 WHERE target = $1 AND response = $2",
            "INSERT INTO vote_counts(target, response, votes) VALUES($1, $2, 1) "
            "ON CONFLICT(target, response) DO UPDATE SET votes = vote_counts.votes + 1",
            vote.targetName, replacedResponse, vote.response);
    if (!match) return unsigned{VotesChanged};
    // Stays 0 while the match is unscored; ScoreEndedMatches adds the points later, and adding
    // them here too would count them twice.
    std::int64_t points = 0;
    if (scored) {
      // The new answer's point minus the old one's: wrong to right gives 1, right to wrong -1,
      // right to right 0.
      StoreQuery won(db,
                     "SELECT COALESCE(SUM(CASE WHEN response = $2 THEN 1 ELSE 0 END), 0) - "
                     "COALESCE(SUM(CASE WHEN response = $3 THEN 1 ELSE 0 END), 0) "
                     "FROM responses WHERE target = $1 AND correct = 1");
      won.Bind(1, vote.targetName).Bind(2, vote.response);
      if (replacedResponse) {
        won.Bind(3, *replacedResponse);
      } else {
        // A comparison with NULL is not true, so a first vote has nothing subtracted.
        won.BindNull(3);
      }
      if (won.Next()) points = won.Int(0);
    }
    // Runs with 0 points too, so that whoever voted on a match is in the table. For a known
    // session the points are added and the name renewed, while the first time and sequence stay
    // and keep settling ties.
    StoreQuery(db,
               "INSERT INTO players(session_id, user_name, score, first_ms, first_seq) "
               "VALUES($1, $2, $3, $4, $5) ON CONFLICT(session_id) DO UPDATE SET "
               "user_name = excluded.user_name, score = players.score + excluded.score")
        .Bind(1, vote.sessionId)
        .Bind(2, vote.userName)
        .Bind(3, points)
        .Bind(4, firstMs)
        .Bind(5, firstSeq)
        .Run();
    // Counts the votes per address, so an address stays with the player until the last vote made
    // under it has moved to another.
    MoveOne(db, "UPDATE player_emails SET votes = votes - 1 WHERE session_id = $1 AND email = $2",
            "INSERT INTO player_emails(session_id, email, votes) VALUES($1, $2, 1) "
            "ON CONFLICT(session_id, email) DO UPDATE SET votes = player_emails.votes + 1",
            vote.sessionId, replacedEmail, vote.userEmail);
    return unsigned{VotesChanged};
  });
  return outcome;
}

VoteCounts Store::CountVotes() const {
  return Reading([](StoreConnection& db) {
    // Leaves out the rows that MoveOne has brought down to zero but not deleted.
    StoreQuery query(db, "SELECT target, response, votes FROM vote_counts WHERE votes > 0");
    VoteCounts counts;
    while (query.Next()) counts[query.Text(0)][query.Text(1)] = static_cast<int>(query.Int(2));
    return counts;
  });
}

std::vector<StoredVote> Store::VotesByEmail(const std::string& email) const {
  return Reading([&](StoreConnection& db) {
    // No order is asked for, so callers must not rely on one.
    StoreQuery query(db, std::string(SelectVotes) + "WHERE user_email = $1");
    query.Bind(1, email);
    return ReadVotes(query);
  });
}

std::optional<StoredVote> Store::VoteOf(const std::string& targetName,
                                        const std::string& sessionId) const {
  return Reading([&](StoreConnection& db) -> std::optional<StoredVote> {
    StoreQuery query(db, std::string(SelectVotes) + "WHERE target = $1 AND session_id = $2");
    query.Bind(1, targetName).Bind(2, sessionId);
    std::vector<StoredVote> votes = ReadVotes(query);
    // A session has at most one vote per target, the pair that SaveVote's conflict clause is keyed
    // on, so the first row is the answer.
    if (votes.empty()) return std::nullopt;
    return std::move(votes.front());
  });
}

std::vector<StoredVote> Store::AllVotes() const {
  return Reading([&](StoreConnection& db) {
    StoreQuery query(db, votesInOrder);
    return ReadVotes(query);
  });
}

// Returns the kept ranking or builds a new one. Scoring comes first: the points it adds raise
// rankingWrites, so the lookup that follows already sees the old ranking as outdated.
std::shared_ptr<const Standings> Store::MatchStandings(std::int64_t nowMilliseconds) {
  ScoreEndedMatches(nowMilliseconds);
  return standings.Get(
      rankingWrites,
      [&](const Standings& kept) {
        // Time outdates a ranking even without a write, once another of its matches has finished.
        return SameTargetsFinished(kept.targets, kept.rankedAt, nowMilliseconds);
      },
      [&] {
        Standings ranked;
        ranked.rankedAt = nowMilliseconds;
        for (const ScenarioTarget& target : KeptTargets()->all) {
          if (target.kind == TargetKind::Match) ranked.targets.push_back(target);
        }
        ranked.rows = Reading([&](StoreConnection& db) {
          std::vector<StandingsRow> rows;
          StoreQuery query(db, selectStandings);
          while (query.Next()) {
            std::string session = query.Text(0);
            // A session with two addresses comes as two rows in succession; the second only adds
            // its e-mail to the line begun by the first.
            if (rows.empty() || rows.back().sessionId != session) {
              rows.push_back(
                  {query.Text(1), std::move(session), {}, static_cast<int>(query.Int(2))});
            }
            // Null when the player has no address with votes; the list then stays empty.
            if (!query.IsNull(3)) rows.back().emails.push_back(query.Text(3));
          }
          return rows;
        });
        return ranked;
      });
}

// Keeps one row per address, and a later call replaces the earlier choice.
void Store::SaveSharingChoice(const std::string& email, bool share, std::int64_t nowMilliseconds) {
  Written([&](StoreConnection& db) {
    StoreQuery(db,
               "INSERT INTO sharing(email, share, updated_ms) VALUES($1, $2, $3) "
               "ON CONFLICT(email) DO UPDATE SET share = excluded.share, "
               "updated_ms = excluded.updated_ms")
        .Bind(1, email)
        .Bind(2, std::int64_t{share})
        .Bind(3, nowMilliseconds)
        .Run();
    return unsigned{SharingChanged};
  });
}

std::optional<bool> Store::SharingChoice(const std::string& email) const {
  return Reading([&](StoreConnection& db) -> std::optional<bool> {
    StoreQuery query(db, "SELECT share FROM sharing WHERE email = $1");
    query.Bind(1, email);
    // No row means that no choice was made, which callers can tell apart from a refusal.
    if (!query.Next()) return std::nullopt;
    return query.Int(0) != 0;
  });
}

// Holds only those who refused; an address without a choice is not in the set. It is read again
// once sharingWrites has moved.
std::shared_ptr<const std::set<std::string>> Store::EmailsNotSharing() const {
  return notSharing.Get(
      sharingWrites, [](const std::set<std::string>&) { return true; },
      [&] {
        return Reading([](StoreConnection& db) {
          StoreQuery query(db, "SELECT email FROM sharing WHERE share = 0");
          std::set<std::string> emails;
          while (query.Next()) emails.insert(query.Text(0));
          return emails;
        });
      });
}

// An empty result means that another instance plays the demo. With SQLite the claim is granted at
// once, without a lock or a connection.
std::optional<StoreClaim> Store::ClaimLiveDemo() {
  if (dialect != StoreDialect::Postgres) return StoreClaim();
  // A session lock: held by its own connection, let go when that closes, however it ends.
  std::unique_ptr<StoreConnection> holder = database->Connect();
  StoreQuery taken(*holder, "SELECT CASE WHEN pg_try_advisory_lock($1) THEN 1 ELSE 0 END");
  taken.Bind(1, LiveDemoLock);
  // The try variant of the lock answers at once instead of waiting. On failure the new connection
  // is closed on return.
  if (!taken.Next() || taken.Int(0) == 0) return std::nullopt;
  // Reads the statement to its end, so that the connection passes into the claim without an open
  // result.
  taken.Run();
  return StoreClaim(std::move(holder));
}

std::vector<SoccerScore> Store::SoccerScores() const {
  return Reading([](StoreConnection& db) {
    StoreQuery query(db,
                     "SELECT user_name, user_email, session_id, score FROM soccer "
                     "ORDER BY score DESC, position");
    std::vector<SoccerScore> scores;
    while (query.Next()) {
      scores.push_back(
          {query.Text(0), query.Text(1), query.Text(2), static_cast<int>(query.Int(3))});
    }
    return scores;
  });
}

}  // namespace touchline::server
