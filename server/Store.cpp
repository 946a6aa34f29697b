/*
 * Keeps the scenario, the votes and the sharing choices in one SQLite file. Writes go one at a
 * time through a single connection, under writeMutex and in a transaction, and advance `writes`
 * after the commit. Reads borrow a connection from a bounded pool for one call. The match ranking
 * and the set of addresses that do not share are kept in caches that are handed `writes`, so each
 * writing method must advance it. vote_counts is derived from votes: SaveVote adjusts it and
 * LoadScenario rebuilds it.
 */
#include "server/Store.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace touchline::server {
namespace {

using Kind = platform::SqliteTransaction::Kind;

// IF NOT EXISTS leaves an existing table as it is, so a column added here reaches old files only
// through a step like AddTsColumn. LoadScenario fills targets, responses and soccer by column
// position, and SaveSharingChoice does so for sharing, so the column order matters there. votes
// has no reference to targets, which lets users' votes outlast a reload of the scenario.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS targets(
  name TEXT PRIMARY KEY, kind INTEGER NOT NULL, position INTEGER NOT NULL,
  start_time REAL NOT NULL, end_time REAL NOT NULL, home TEXT NOT NULL, away TEXT NOT NULL,
  game_id TEXT NOT NULL, title TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS responses(
  target TEXT NOT NULL REFERENCES targets(name) ON DELETE CASCADE, position INTEGER NOT NULL,
  response TEXT NOT NULL, seed_votes INTEGER NOT NULL, player_name TEXT NOT NULL,
  player_id TEXT NOT NULL, player_number TEXT NOT NULL, player_image TEXT NOT NULL,
  player_position TEXT NOT NULL, enabled INTEGER NOT NULL, correct INTEGER NOT NULL,
  PRIMARY KEY(target, response));
CREATE TABLE IF NOT EXISTS votes(
  target TEXT NOT NULL, session_id TEXT NOT NULL, user_name TEXT NOT NULL,
  user_email TEXT NOT NULL, response TEXT NOT NULL, valid INTEGER NOT NULL,
  seeded INTEGER NOT NULL, first_ms INTEGER NOT NULL, updated_ms INTEGER NOT NULL,
  ts INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(target, session_id));
CREATE INDEX IF NOT EXISTS votes_by_email ON votes(user_email);
CREATE INDEX IF NOT EXISTS votes_in_order ON votes(first_ms);
CREATE TABLE IF NOT EXISTS vote_counts(
  target TEXT NOT NULL, response TEXT NOT NULL, votes INTEGER NOT NULL,
  PRIMARY KEY(target, response)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS sharing(
  email TEXT PRIMARY KEY, share INTEGER NOT NULL, updated_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS soccer(
  position INTEGER PRIMARY KEY, user_name TEXT NOT NULL, user_email TEXT NOT NULL,
  session_id TEXT NOT NULL, score INTEGER NOT NULL);
PRAGMA foreign_keys=ON;
)sql";

// Files written before votes carried their time stamp.
constexpr const char* HasTsColumn = "SELECT 1 FROM pragma_table_info('votes') WHERE name = 'ts'";
constexpr const char* AddTsColumn = "ALTER TABLE votes ADD COLUMN ts INTEGER NOT NULL DEFAULT 0";

constexpr const char* RecountVotes =
    "DELETE FROM vote_counts; INSERT INTO vote_counts(target, response, votes) "
    "SELECT target, response, COUNT(*) FROM votes GROUP BY target, response;";

// These strings are initialised from top to bottom, so the ones built from this must stay below
// it. ReadTargets reads the columns by number, in this order. The LEFT JOIN still gives a row for
// a target without responses.
const std::string SelectTargets =
    "SELECT t.name, t.kind, t.start_time, t.end_time, t.home, t.away, t.game_id, t.title, "
    "r.response, r.seed_votes, r.player_name, r.player_id, r.player_number, r.player_image, "
    "r.player_position, r.enabled, r.correct FROM targets t "
    "LEFT JOIN responses r ON r.target = t.name ";
const std::string TargetsOfKind =
    SelectTargets + "WHERE t.kind = ? ORDER BY t.position, r.position";
const std::string TargetNamed = SelectTargets + "WHERE t.name = ? ORDER BY r.position";

const std::string SelectVotes =
    "SELECT target, user_name, user_email, session_id, response, valid, ts FROM votes ";
const std::string VotesOfEmail = SelectVotes + "WHERE user_email = ?";
const std::string VoteOfSession = SelectVotes + "WHERE target = ? AND session_id = ?";
// first_ms stays the same when a vote is changed, so a voter keeps their place; rowid decides
// between votes first stored in the same millisecond.
const std::string VotesInOrder = SelectVotes + "ORDER BY first_ms, rowid";

std::vector<ScenarioTarget> ReadTargets(StoreQuery& query) {
  std::vector<ScenarioTarget> targets;
  while (query.Next()) {
    std::string name = query.Text(0);
    // A new target starts when the name differs from the last one, so the rows of one target must
    // be adjacent. Two targets with two and three responses arrive as five rows and become two
    // entries.
    if (targets.empty() || targets.back().targetName != name) {
      ScenarioTarget& target = targets.emplace_back();
      target.targetName = std::move(name);
      target.kind = static_cast<TargetKind>(query.Int(1));
      target.startTime = query.Real(2);
      target.endTime = query.Real(3);
      target.homeTeam = query.Text(4);
      target.awayTeam = query.Text(5);
      target.gameId = query.Text(6);
      target.title = query.Text(7);
    }
    std::string response = query.Text(8);
    if (response.empty()) continue;
    ScenarioResponse& r = targets.back().responses.emplace_back();
    r.response = std::move(response);
    r.seedVotes = static_cast<int>(query.Int(9));
    r.playerName = query.Text(10);
    r.playerId = query.Text(11);
    r.playerNumber = query.Text(12);
    r.playerImage = query.Text(13);
    r.playerPosition = query.Text(14);
    r.playerEnabled = query.Int(15) != 0;
    r.correct = query.Int(16) != 0;
  }
  return targets;
}

std::vector<ScenarioTarget> TargetsOf(StoreConnection& db, TargetKind kind) {
  StoreQuery query(db, TargetsOfKind);
  query.Bind(1, std::int64_t{static_cast<int>(kind)});
  return ReadTargets(query);
}

std::vector<StoredVote> ReadVotes(StoreQuery& query) {
  std::vector<StoredVote> votes;
  while (query.Next()) {
    // Filled by position: the columns of SelectVotes and the members of StoredVote must keep the
    // same order.
    votes.push_back({query.Text(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4),
                     query.Int(5) != 0, query.Int(6)});
  }
  return votes;
}

}  // namespace

// Read connections, opened as they are first needed and kept. Each SQLite connection has its
// own page cache, so their number is bounded; a reader beyond it waits for one to come back.
class Store::Readers {
 public:
  Readers(std::filesystem::path folder, std::size_t limit)
      : folder(std::move(folder)), limit(limit) {}

  std::unique_ptr<StoreConnection> Take() {
    std::unique_lock lock(mutex);
    // With a limit of 4, a fifth caller waits here while four connections are out, and goes on
    // when Give returns one or a failed opening frees a place.
    returned.wait(lock, [&] { return !idle.empty() || open < limit; });
    if (!idle.empty()) {
      std::unique_ptr<StoreConnection> connection = std::move(idle.back());
      idle.pop_back();
      return connection;
    }
    // The place is claimed before the mutex is let go, so that others cannot exceed the limit
    // while this connection is being opened, and a slow opening does not hold up other calls.
    ++open;
    lock.unlock();
    try {
      return std::make_unique<StoreConnection>(folder, FileName, nullptr);
    } catch (...) {
      lock.lock();
      // Gives the claimed place back and wakes a waiter, which may then try to open one itself;
      // otherwise failed openings would use up the limit for good.
      --open;
      returned.notify_one();
      throw;
    }
  }

  void Give(std::unique_ptr<StoreConnection> connection) {
    {
      std::lock_guard lock(mutex);
      idle.push_back(std::move(connection));
    }
    returned.notify_one();
  }

 private:
  std::filesystem::path folder;
  std::size_t limit;
  std::mutex mutex;
  std::condition_variable returned;
  std::vector<std::unique_ptr<StoreConnection>> idle;
  std::size_t open = 0;
};

// A read connection for the length of one call.
class Store::Reader {
 public:
  explicit Reader(Readers& pool) : pool(pool), connection(pool.Take()) {}
  // Runs on exceptions too, so a connection that was taken returns. Queries declared after the
  // Reader are destroyed before it, so none is left on the connection when another call gets it.
  ~Reader() { pool.Give(std::move(connection)); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  StoreConnection& operator*() const { return *connection; }

 private:
  Readers& pool;
  std::unique_ptr<StoreConnection> connection;
};

// The pool may open as many connections as there are hardware threads but at least four, which
// also covers hardware_concurrency returning 0.
Store::Store(const std::filesystem::path& dataFolder)
    : folder(dataFolder),
      writer(std::make_unique<StoreConnection>(folder, FileName, Schema)),
      readers(std::make_unique<Readers>(
          folder, std::max<std::size_t>(4, std::thread::hardware_concurrency()))) {
  bool hasTs = false;
  {
    StoreQuery query(*writer, HasTsColumn);
    hasTs = query.Next();
  }
  if (!hasTs) writer->Execute(AddTsColumn);
}

// Defined here, where Readers is a complete type, as deleting it through its unique_ptr requires.
Store::~Store() = default;

bool Store::Check(const std::filesystem::path& folder, std::string* error) {
  return platform::SqliteDatabase::Check(folder, FileName, error);
}

// Runs `write` as one transaction on the writer. If it or the commit throws, `writes` does not
// move.
template <typename Write>
void Store::Written(Write write) {
  std::lock_guard lock(writeMutex);
  StoreTransaction transaction(*writer, Kind::Write);
  write(*writer);
  transaction.Commit();
  // Counted after the commit, so whoever sees the new number can already read the new rows; the
  // other way round, old rows could be cached under the new number.
  writes.fetch_add(1);
}

// Replaces the scenario in a single transaction. Users' own votes and sharing choices survive
// unless `forgetUsers` is set; SaveVote clears `seeded`, so a seeded vote that a user has since
// changed counts as theirs.
void Store::LoadScenario(const Scenario& scenario, bool forgetUsers) {
  Written([&](StoreConnection& db) {
    db.Execute("DELETE FROM responses; DELETE FROM targets; DELETE FROM soccer;");
    db.Execute(forgetUsers ? "DELETE FROM votes; DELETE FROM sharing;"
                           : "DELETE FROM votes WHERE seeded = 1;");
    std::int64_t position = 0;
    for (const ScenarioTarget& target : scenario.targets) {
      StoreQuery(db, "INSERT INTO targets VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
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
        StoreQuery(db, "INSERT INTO responses VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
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
    // Seeded votes get 0, 1, 2 and so on as first_ms, which puts them in list order and ahead of
    // votes stamped with a current clock time. Their ts of 0 lets a later vote with a ts of 0 or
    // more replace them.
    std::int64_t order = 0;
    for (const SeededVote& vote : scenario.fanVotes) {
      // OR IGNORE leaves a kept user vote for the same target and session in place, and likewise
      // the first of two seeded ones.
      StoreQuery(db,
                 "INSERT OR IGNORE INTO votes(target, session_id, user_name, user_email, "
                 "response, valid, seeded, first_ms, updated_ms, ts) "
                 "VALUES(?, ?, ?, ?, ?, 1, 1, ?, ?, 0)")
          .Bind(1, vote.targetName)
          .Bind(2, vote.sessionId)
          .Bind(3, vote.userName)
          .Bind(4, vote.userEmail)
          .Bind(5, vote.response)
          .Bind(6, order)
          .Bind(7, order)
          .Run();
      ++order;
    }
    std::int64_t rank = 0;
    for (const SoccerScore& score : scenario.soccerScores) {
      StoreQuery(db, "INSERT INTO soccer VALUES(?, ?, ?, ?, ?)")
          .Bind(1, rank++)
          .Bind(2, score.userName)
          .Bind(3, score.userEmail)
          .Bind(4, score.sessionId)
          .Bind(5, std::int64_t{score.score})
          .Run();
    }
    // Also mends the counts of a file from before they were kept.
    db.Execute(RecountVotes);
  });
}

std::vector<ScenarioTarget> Store::Targets(TargetKind kind) const {
  Reader reader(*readers);
  return TargetsOf(*reader, kind);
}

std::optional<ScenarioTarget> Store::FindTarget(const std::string& targetName) const {
  Reader reader(*readers);
  StoreQuery query(*reader, TargetNamed);
  query.Bind(1, targetName);
  std::vector<ScenarioTarget> found = ReadTargets(query);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

void Store::SetTargetTimes(const std::string& targetName, double startTime, double endTime) {
  Written([&](StoreConnection& db) {
    StoreQuery(db, "UPDATE targets SET start_time = ?, end_time = ? WHERE name = ?")
        .Bind(1, startTime)
        .Bind(2, endTime)
        .Bind(3, targetName)
        .Run();
  });
}

// Clearing first makes the list the complete answer: an empty one leaves nothing correct, and a
// response the target lacks matches no row.
void Store::SetCorrect(const std::string& targetName, const std::vector<std::string>& responses) {
  Written([&](StoreConnection& db) {
    StoreQuery(db, "UPDATE responses SET correct = 0 WHERE target = ?").Bind(1, targetName).Run();
    for (const std::string& response : responses) {
      StoreQuery(db, "UPDATE responses SET correct = 1 WHERE target = ? AND response = ?")
          .Bind(1, targetName)
          .Bind(2, response)
          .Run();
    }
  });
}

// Does its own locking and committing instead of using Written, because an outdated vote must
// leave without a commit or a new count in `writes`. Reading the earlier vote under the same lock
// keeps it from changing before the update.
VoteOutcome Store::SaveVote(const StoredVote& vote, std::int64_t nowMilliseconds) {
  std::lock_guard lock(writeMutex);
  StoreConnection& db = *writer;
  StoreTransaction transaction(db, Kind::Write);
  std::optional<std::string> previous;
  {
    StoreQuery stored(db, "SELECT response, ts FROM votes WHERE target = ? AND session_id = ?");
    stored.Bind(1, vote.targetName).Bind(2, vote.sessionId);
    if (stored.Next()) {
      // An equal ts still replaces: with 50 stored, 49 is superseded while 50 and 51 are saved.
      if (stored.Int(1) > vote.ts) return VoteOutcome::Superseded;
      previous = stored.Text(0);
    }
  }
  StoreQuery(db,
             "INSERT INTO votes(target, session_id, user_name, user_email, response, valid, "
             "seeded, first_ms, updated_ms, ts) VALUES(?, ?, ?, ?, ?, ?, 0, ?, ?, ?) "
             "ON CONFLICT(target, session_id) DO UPDATE SET user_name = excluded.user_name, "
             "user_email = excluded.user_email, response = excluded.response, "
             "valid = excluded.valid, seeded = 0, updated_ms = excluded.updated_ms, "
             "ts = excluded.ts")
      .Bind(1, vote.targetName)
      .Bind(2, vote.sessionId)
      .Bind(3, vote.userName)
      .Bind(4, vote.userEmail)
      .Bind(5, vote.response)
      .Bind(6, std::int64_t{vote.valid})
      .Bind(7, nowMilliseconds)
      .Bind(8, nowMilliseconds)
      .Bind(9, vote.ts)
      .Run();
  // The earlier response gives up its vote before the new one gains it. Changing from A to B moves
  // one vote; repeating A takes one and adds one, leaving the count unchanged.
  if (previous) {
    StoreQuery(db, "UPDATE vote_counts SET votes = votes - 1 WHERE target = ? AND response = ?")
        .Bind(1, vote.targetName)
        .Bind(2, *previous)
        .Run();
  }
  StoreQuery(db,
             "INSERT INTO vote_counts(target, response, votes) VALUES(?, ?, 1) "
             "ON CONFLICT(target, response) DO UPDATE SET votes = votes + 1")
      .Bind(1, vote.targetName)
      .Bind(2, vote.response)
      .Run();
  transaction.Commit();
  writes.fetch_add(1);
  return VoteOutcome::Stored;
}

VoteCounts Store::CountVotes() const {
  Reader reader(*readers);
  // Rows can fall to 0 when voters change their response; they are left out.
  StoreQuery query(*reader, "SELECT target, response, votes FROM vote_counts WHERE votes > 0");
  VoteCounts counts;
  while (query.Next()) counts[query.Text(0)][query.Text(1)] = static_cast<int>(query.Int(2));
  return counts;
}

std::vector<StoredVote> Store::VotesByEmail(const std::string& email) const {
  Reader reader(*readers);
  StoreQuery query(*reader, VotesOfEmail);
  query.Bind(1, email);
  return ReadVotes(query);
}

std::optional<StoredVote> Store::VoteOf(const std::string& targetName,
                                        const std::string& sessionId) const {
  Reader reader(*readers);
  StoreQuery query(*reader, VoteOfSession);
  query.Bind(1, targetName).Bind(2, sessionId);
  std::vector<StoredVote> votes = ReadVotes(query);
  if (votes.empty()) return std::nullopt;
  return std::move(votes.front());
}

std::vector<StoredVote> Store::AllVotes() const {
  Reader reader(*readers);
  StoreQuery query(*reader, VotesInOrder);
  return ReadVotes(query);
}

std::shared_ptr<const Standings> Store::MatchStandings(std::int64_t nowMilliseconds) const {
  return standings.Get(
      writes,
      [&](const Standings& kept) {
        // Even without a write the ranking goes out of date when a target finishes, because its
        // correct votes then start to score.
        return SameTargetsFinished(kept.targets, kept.rankedAt, nowMilliseconds);
      },
      [&] {
        Reader reader(*readers);
        // One read transaction covers both queries, so a write committed between them cannot pair
        // new votes with old targets.
        StoreTransaction snapshot(*reader, Kind::Read);
        std::vector<ScenarioTarget> targets = TargetsOf(*reader, TargetKind::Match);
        std::vector<StoredVote> votes;
        {
          StoreQuery query(*reader, VotesInOrder);
          votes = ReadVotes(query);
        }
        snapshot.Commit();
        return Standings::Rank(std::move(targets), votes, nowMilliseconds);
      });
}

void Store::SaveSharingChoice(const std::string& email, bool share, std::int64_t nowMilliseconds) {
  Written([&](StoreConnection& db) {
    StoreQuery(db,
               "INSERT INTO sharing VALUES(?, ?, ?) ON CONFLICT(email) DO UPDATE SET "
               "share = excluded.share, updated_ms = excluded.updated_ms")
        .Bind(1, email)
        .Bind(2, std::int64_t{share})
        .Bind(3, nowMilliseconds)
        .Run();
  });
}

std::optional<bool> Store::SharingChoice(const std::string& email) const {
  Reader reader(*readers);
  StoreQuery query(*reader, "SELECT share FROM sharing WHERE email = ?");
  query.Bind(1, email);
  if (!query.Next()) return std::nullopt;
  return query.Int(0) != 0;
}

std::shared_ptr<const std::set<std::string>> Store::EmailsNotSharing() const {
  // The set does not depend on time, so the check accepts any kept set and only writes make it
  // outdated. An address without a stored choice is not in it.
  return notSharing.Get(
      writes, [](const std::set<std::string>&) { return true; },
      [&] {
        Reader reader(*readers);
        StoreQuery query(*reader, "SELECT email FROM sharing WHERE share = 0");
        std::set<std::string> emails;
        while (query.Next()) emails.insert(query.Text(0));
        return emails;
      });
}

std::vector<SoccerScore> Store::SoccerScores() const {
  Reader reader(*readers);
  // Equal scores keep the order of the scenario, which LoadScenario stored as position.
  StoreQuery query(
      *reader,
      "SELECT user_name, user_email, session_id, score FROM soccer ORDER BY score DESC, position");
  std::vector<SoccerScore> scores;
  while (query.Next()) {
    scores.push_back({query.Text(0), query.Text(1), query.Text(2), static_cast<int>(query.Int(3))});
  }
  return scores;
}

}  // namespace touchline::server
