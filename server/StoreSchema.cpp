/*
 * Brings a database to the current table layout and derives the kept totals from the votes.
 * PrepareStoreSchema works in one write transaction: it reads the stored version, applies the
 * layout steps that are lacking, has RebuildKeptTotals fill the counts and standings, and records
 * the new version last. SQLite moves through two layouts one after the other, while PostgreSQL
 * gets its full layout at once, so a change to the tables has to be made for both. The rebuild can
 * be repeated at will, since it empties the tables it fills.
 */
#include "server/StoreSchema.h"

#include <string>

namespace touchline::server {
namespace {

using Transaction = StoreConnection::Transaction;

// The first layout, as files from before the version table have it (less the votes' ts on the
// oldest ones).
constexpr const char* SqliteFirstLayout = R"sql(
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
)sql";

// Standings kept up to date by each vote: a row per player with a match vote, their e-mails,
// and which ended targets their scores count. The vote remembers what it replaced, so that its
// transaction can move the counts without reading the old row first.
constexpr const char* SqliteSecondLayout = R"sql(
ALTER TABLE targets ADD COLUMN scored INTEGER NOT NULL DEFAULT 0;
ALTER TABLE votes ADD COLUMN replaced_response TEXT;
ALTER TABLE votes ADD COLUMN replaced_email TEXT;
CREATE TABLE players(
  session_id TEXT PRIMARY KEY, user_name TEXT NOT NULL, score INTEGER NOT NULL,
  first_ms INTEGER NOT NULL, first_seq INTEGER NOT NULL);
CREATE INDEX players_ranked ON players(score DESC, first_ms, first_seq);
CREATE TABLE player_emails(
  session_id TEXT NOT NULL, email TEXT NOT NULL, votes INTEGER NOT NULL,
  PRIMARY KEY(session_id, email)) WITHOUT ROWID;
CREATE TABLE scenario(id INTEGER PRIMARY KEY CHECK (id = 1), seed INTEGER NOT NULL);
)sql";

// Holds in one step what the two SQLite layouts add up to, including scored and the replaced_
// columns. Millisecond times are BIGINT because PostgreSQL's INTEGER has 32 bits, too few for
// them, while SQLite's holds 64. The seq column numbers the votes as they are inserted and takes
// the place of SQLite's rowid. There is no IF NOT EXISTS here, so running it over existing tables
// fails instead of passing over them.
constexpr const char* PostgresLayout = R"sql(
CREATE TABLE targets(
  name TEXT PRIMARY KEY, kind INTEGER NOT NULL, position INTEGER NOT NULL,
  start_time DOUBLE PRECISION NOT NULL, end_time DOUBLE PRECISION NOT NULL, home TEXT NOT NULL,
  away TEXT NOT NULL, game_id TEXT NOT NULL, title TEXT NOT NULL,
  scored INTEGER NOT NULL DEFAULT 0);
CREATE TABLE responses(
  target TEXT NOT NULL REFERENCES targets(name) ON DELETE CASCADE, position INTEGER NOT NULL,
  response TEXT NOT NULL, seed_votes INTEGER NOT NULL, player_name TEXT NOT NULL,
  player_id TEXT NOT NULL, player_number TEXT NOT NULL, player_image TEXT NOT NULL,
  player_position TEXT NOT NULL, enabled INTEGER NOT NULL, correct INTEGER NOT NULL,
  PRIMARY KEY(target, response));
CREATE TABLE votes(
  target TEXT NOT NULL, session_id TEXT NOT NULL, user_name TEXT NOT NULL,
  user_email TEXT NOT NULL, response TEXT NOT NULL, valid INTEGER NOT NULL,
  seeded INTEGER NOT NULL, first_ms BIGINT NOT NULL, updated_ms BIGINT NOT NULL,
  ts BIGINT NOT NULL DEFAULT 0, replaced_response TEXT, replaced_email TEXT,
  seq BIGINT GENERATED ALWAYS AS IDENTITY,
  PRIMARY KEY(target, session_id));
CREATE INDEX votes_by_email ON votes(user_email);
CREATE INDEX votes_in_order ON votes(first_ms, seq);
CREATE TABLE vote_counts(
  target TEXT NOT NULL, response TEXT NOT NULL, votes INTEGER NOT NULL,
  PRIMARY KEY(target, response));
CREATE TABLE sharing(email TEXT PRIMARY KEY, share INTEGER NOT NULL, updated_ms BIGINT NOT NULL);
CREATE TABLE soccer(
  position INTEGER PRIMARY KEY, user_name TEXT NOT NULL, user_email TEXT NOT NULL,
  session_id TEXT NOT NULL, score INTEGER NOT NULL);
CREATE TABLE players(
  session_id TEXT PRIMARY KEY, user_name TEXT NOT NULL, score INTEGER NOT NULL,
  first_ms BIGINT NOT NULL, first_seq BIGINT NOT NULL);
CREATE INDEX players_ranked ON players(score DESC, first_ms, first_seq);
CREATE TABLE player_emails(
  session_id TEXT NOT NULL, email TEXT NOT NULL, votes INTEGER NOT NULL,
  PRIMARY KEY(session_id, email));
CREATE TABLE scenario(id INTEGER PRIMARY KEY CHECK (id = 1), seed BIGINT NOT NULL);
)sql";

// Every row of votes counts, whatever its valid or seeded column says. Two votes for "a" and one
// for "b" on one target give two rows, with 2 and 1; a response without votes gets no row at all,
// so readers must take a missing row as zero.
constexpr const char* RecountVotes =
    "DELETE FROM vote_counts; INSERT INTO vote_counts(target, response, votes) "
    "SELECT target, response, COUNT(*) FROM votes GROUP BY target, response";

// A player's row is ordered by their first match vote and named as in their latest one.
constexpr const char* RebuildPlayers = R"sql(
DELETE FROM player_emails;
DELETE FROM players;
UPDATE targets SET scored = 0;
INSERT INTO players(session_id, user_name, score, first_ms, first_seq)
SELECT session_id, user_name, 0, first_ms, first_seq FROM (
  SELECT v.session_id,
    FIRST_VALUE(v.user_name) OVER (PARTITION BY v.session_id
      ORDER BY v.updated_ms DESC, v.first_ms DESC, v.%SEQ% DESC) AS user_name,
    FIRST_VALUE(v.first_ms) OVER (PARTITION BY v.session_id
      ORDER BY v.first_ms, v.%SEQ%) AS first_ms,
    FIRST_VALUE(v.%SEQ%) OVER (PARTITION BY v.session_id
      ORDER BY v.first_ms, v.%SEQ%) AS first_seq,
    ROW_NUMBER() OVER (PARTITION BY v.session_id ORDER BY v.first_ms) AS nth
  FROM votes v JOIN targets t ON t.name = v.target WHERE t.kind = 0) firsts
WHERE nth = 1;
INSERT INTO player_emails(session_id, email, votes)
SELECT v.session_id, v.user_email, COUNT(*) FROM votes v JOIN targets t ON t.name = v.target
WHERE t.kind = 0 AND v.user_email <> '' GROUP BY v.session_id, v.user_email;
)sql";

// An empty version table gives 0, which stands both for a new database and for one that predates
// the table.
int StoredVersion(StoreConnection& db) {
  StoreQuery query(db, "SELECT version FROM schema_version");
  return query.Next() ? static_cast<int>(query.Int(0)) : 0;
}

bool SqliteHas(StoreConnection& db, const char* sql) {
  StoreQuery query(db, sql);
  return query.Next();
}

// Files from before the version table: the first layout, with the votes' ts added where the
// oldest lack it.
void BringSqliteToFirstLayout(StoreConnection& db) {
  // IF NOT EXISTS passes over tables that are already there, so an empty file gets the whole
  // layout and an old one only what it lacks. It cannot add a column to an existing table, hence
  // the separate look at ts.
  db.Execute(SqliteFirstLayout);
  if (!SqliteHas(db, "SELECT 1 FROM pragma_table_info('votes') WHERE name = 'ts'")) {
    // SQLite accepts a new NOT NULL column only with a default other than NULL; the rows already
    // there then read as 0.
    db.Execute("ALTER TABLE votes ADD COLUMN ts INTEGER NOT NULL DEFAULT 0");
  }
}

}  // namespace

// SQLite's rowid exists without being declared, but only as long as the votes table is not made
// WITHOUT ROWID. The name goes into SQL text as it is, so it has to be a plain column name.
const char* VoteOrderColumn(StoreDialect dialect) {
  return dialect == StoreDialect::Postgres ? "seq" : "rowid";
}

// Scores restart at 0 together with the scored marks of the targets; resetting only one of them
// would count a target twice or not at all. In the players query each window value is the same on
// all rows of a player, so it doesn't matter which row nth = 1 picks when first_ms ties. A player
// who voted at 100 as "Ann" and at 200 as "Anna" gets one row, named "Anna" and ranked by 100.
void RebuildKeptTotals(StoreConnection& db, StoreDialect dialect) {
  db.Execute(RecountVotes);
  std::string players = RebuildPlayers;
  const std::string seq = VoteOrderColumn(dialect);
  // The marker is five characters long and occurs several times. Searching from the start again
  // ends, because neither column name contains the marker.
  for (std::size_t at = players.find("%SEQ%"); at != std::string::npos;
       at = players.find("%SEQ%")) {
    players.replace(at, 5, seq);
  }
  db.Execute(players);
}

void PrepareStoreSchema(StoreConnection& db, StoreDialect dialect) {
  StoreTransaction transaction(db, Transaction::Write);
  if (dialect == StoreDialect::Postgres) {
    // Instances that start together create the tables once, one after the other.
    db.Execute("SELECT pg_advisory_xact_lock(7347040213)");
  }
  db.Execute("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
  int version = StoredVersion(db);
  // Refused before any table of the layout is touched, since this code knows no way back from a
  // later version.
  if (version > StoreSchemaVersion) {
    throw std::runtime_error("the database has the layout of a newer server (version " +
                             std::to_string(version) + ")");
  }
  if (version == StoreSchemaVersion) {
    transaction.Commit();
    return;
  }
  if (dialect == StoreDialect::Postgres) {
    db.Execute(PostgresLayout);
  } else {
    // Only version 0 needs the first layout; a file marked 1 goes straight to the second. That one
    // must not run twice, as its ALTER and CREATE statements fail on columns and tables that
    // exist.
    if (version == 0) BringSqliteToFirstLayout(db);
    db.Execute(SqliteSecondLayout);
  }
  // Has to follow the layout step, which creates the players tables and the scored column that the
  // rebuild writes to.
  RebuildKeptTotals(db, dialect);
  // Deleting first keeps the table at a single row, which StoredVersion relies on: it reads just
  // the first row it gets.
  db.Execute("DELETE FROM schema_version");
  StoreQuery(db, "INSERT INTO schema_version(version) VALUES($1)")
      .Bind(1, std::int64_t{StoreSchemaVersion})
      .Run();
  transaction.Commit();
}

}  // namespace touchline::server
