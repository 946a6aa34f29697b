#include "server/Store.h"

namespace touchline::server {
namespace {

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
  PRIMARY KEY(target, session_id));
CREATE INDEX IF NOT EXISTS votes_by_email ON votes(user_email);
CREATE TABLE IF NOT EXISTS sharing(
  email TEXT PRIMARY KEY, share INTEGER NOT NULL, updated_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS soccer(
  position INTEGER PRIMARY KEY, user_name TEXT NOT NULL, user_email TEXT NOT NULL,
  session_id TEXT NOT NULL, score INTEGER NOT NULL);
)sql";

constexpr const char* SelectTargets =
    "SELECT t.name, t.kind, t.start_time, t.end_time, t.home, t.away, t.game_id, t.title, "
    "r.response, r.seed_votes, r.player_name, r.player_id, r.player_number, r.player_image, "
    "r.player_position, r.enabled, r.correct FROM targets t "
    "LEFT JOIN responses r ON r.target = t.name ";

constexpr const char* SelectVotes =
    "SELECT target, user_name, user_email, session_id, response, valid FROM votes ";

}  // namespace

Store::Store(const std::filesystem::path& file) : db(file) {
  db.Execute(Schema);
}

void Store::LoadScenario(const Scenario& scenario, bool forgetUsers) {
  std::lock_guard lock(mutex);
  SqliteDatabase::Transaction transaction(db);
  db.Execute("DELETE FROM responses; DELETE FROM targets; DELETE FROM soccer;");
  db.Execute(forgetUsers ? "DELETE FROM votes; DELETE FROM sharing;"
                         : "DELETE FROM votes WHERE seeded = 1;");
  int position = 0;
  for (const ScenarioTarget& target : scenario.targets) {
    db.Query("INSERT INTO targets VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, target.targetName)
        .Bind(2, std::int64_t{static_cast<int>(target.kind)})
        .Bind(3, std::int64_t{position++})
        .Bind(4, target.startTime)
        .Bind(5, target.endTime)
        .Bind(6, target.homeTeam)
        .Bind(7, target.awayTeam)
        .Bind(8, target.gameId)
        .Bind(9, target.title)
        .Run();
    int responsePosition = 0;
    for (const ScenarioResponse& r : target.responses) {
      db.Query("INSERT INTO responses VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .Bind(1, target.targetName)
          .Bind(2, std::int64_t{responsePosition++})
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
  std::int64_t order = 0;
  for (const SeededVote& vote : scenario.fanVotes) {
    db.Query("INSERT OR IGNORE INTO votes VALUES(?, ?, ?, ?, ?, 1, 1, ?, ?)")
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
  int rank = 0;
  for (const SoccerScore& score : scenario.soccerScores) {
    db.Query("INSERT INTO soccer VALUES(?, ?, ?, ?, ?)")
        .Bind(1, std::int64_t{rank++})
        .Bind(2, score.userName)
        .Bind(3, score.userEmail)
        .Bind(4, score.sessionId)
        .Bind(5, std::int64_t{score.score})
        .Run();
  }
  transaction.Commit();
}

std::vector<ScenarioTarget> Store::ReadTargets(SqliteQuery& query) const {
  std::vector<ScenarioTarget> targets;
  while (query.Next()) {
    if (targets.empty() || targets.back().targetName != query.Text(0)) {
      ScenarioTarget& target = targets.emplace_back();
      target.targetName = query.Text(0);
      target.kind = static_cast<TargetKind>(query.Int(1));
      target.startTime = query.Real(2);
      target.endTime = query.Real(3);
      target.homeTeam = query.Text(4);
      target.awayTeam = query.Text(5);
      target.gameId = query.Text(6);
      target.title = query.Text(7);
    }
    if (query.Text(8).empty()) continue;
    ScenarioResponse& r = targets.back().responses.emplace_back();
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
  return targets;
}

std::vector<ScenarioTarget> Store::Targets(TargetKind kind) const {
  std::lock_guard lock(mutex);
  SqliteQuery query =
      db.Query(std::string(SelectTargets) + "WHERE t.kind = ? ORDER BY t.position, r.position");
  query.Bind(1, std::int64_t{static_cast<int>(kind)});
  return ReadTargets(query);
}

std::optional<ScenarioTarget> Store::FindTarget(const std::string& targetName) const {
  std::lock_guard lock(mutex);
  SqliteQuery query = db.Query(std::string(SelectTargets) + "WHERE t.name = ? ORDER BY r.position");
  query.Bind(1, targetName);
  std::vector<ScenarioTarget> found = ReadTargets(query);
  if (found.empty()) return std::nullopt;
  return found.front();
}

void Store::SetTargetTimes(const std::string& targetName, double startTime, double endTime) {
  std::lock_guard lock(mutex);
  db.Query("UPDATE targets SET start_time = ?, end_time = ? WHERE name = ?")
      .Bind(1, startTime)
      .Bind(2, endTime)
      .Bind(3, targetName)
      .Run();
}

void Store::SetCorrect(const std::string& targetName, const std::vector<std::string>& responses) {
  std::lock_guard lock(mutex);
  SqliteDatabase::Transaction transaction(db);
  db.Query("UPDATE responses SET correct = 0 WHERE target = ?").Bind(1, targetName).Run();
  for (const std::string& response : responses) {
    db.Query("UPDATE responses SET correct = 1 WHERE target = ? AND response = ?")
        .Bind(1, targetName)
        .Bind(2, response)
        .Run();
  }
  transaction.Commit();
}

void Store::SaveVote(const StoredVote& vote, std::int64_t nowMilliseconds) {
  std::lock_guard lock(mutex);
  db.Query(
        "INSERT INTO votes VALUES(?, ?, ?, ?, ?, ?, 0, ?, ?) "
        "ON CONFLICT(target, session_id) DO UPDATE SET user_name = excluded.user_name, "
        "user_email = excluded.user_email, response = excluded.response, "
        "valid = excluded.valid, seeded = 0, updated_ms = excluded.updated_ms")
      .Bind(1, vote.targetName)
      .Bind(2, vote.sessionId)
      .Bind(3, vote.userName)
      .Bind(4, vote.userEmail)
      .Bind(5, vote.response)
      .Bind(6, std::int64_t{vote.valid})
      .Bind(7, nowMilliseconds)
      .Bind(8, nowMilliseconds)
      .Run();
}

VoteCounts Store::CountVotes() const {
  std::lock_guard lock(mutex);
  SqliteQuery query = db.Query("SELECT target, response, COUNT(*) FROM votes GROUP BY 1, 2");
  VoteCounts counts;
  while (query.Next()) counts[query.Text(0)][query.Text(1)] = static_cast<int>(query.Int(2));
  return counts;
}

std::vector<StoredVote> Store::ReadVotes(SqliteQuery& query) const {
  std::vector<StoredVote> votes;
  while (query.Next()) {
    votes.push_back({query.Text(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4),
                     query.Int(5) != 0});
  }
  return votes;
}

std::vector<StoredVote> Store::VotesByEmail(const std::string& email) const {
  std::lock_guard lock(mutex);
  SqliteQuery query = db.Query(std::string(SelectVotes) + "WHERE user_email = ?");
  query.Bind(1, email);
  return ReadVotes(query);
}

std::optional<StoredVote> Store::VoteOf(const std::string& targetName,
                                        const std::string& sessionId) const {
  std::lock_guard lock(mutex);
  SqliteQuery query = db.Query(std::string(SelectVotes) + "WHERE target = ? AND session_id = ?");
  query.Bind(1, targetName).Bind(2, sessionId);
  std::vector<StoredVote> votes = ReadVotes(query);
  if (votes.empty()) return std::nullopt;
  return votes.front();
}

std::vector<StoredVote> Store::AllVotes() const {
  std::lock_guard lock(mutex);
  SqliteQuery query = db.Query(std::string(SelectVotes) + "ORDER BY first_ms, rowid");
  return ReadVotes(query);
}

void Store::SaveSharingChoice(const std::string& email, bool share, std::int64_t nowMilliseconds) {
  std::lock_guard lock(mutex);
  db.Query(
        "INSERT INTO sharing VALUES(?, ?, ?) ON CONFLICT(email) DO UPDATE SET "
        "share = excluded.share, updated_ms = excluded.updated_ms")
      .Bind(1, email)
      .Bind(2, std::int64_t{share})
      .Bind(3, nowMilliseconds)
      .Run();
}

std::optional<bool> Store::SharingChoice(const std::string& email) const {
  std::lock_guard lock(mutex);
  SqliteQuery query = db.Query("SELECT share FROM sharing WHERE email = ?");
  query.Bind(1, email);
  if (!query.Next()) return std::nullopt;
  return query.Int(0) != 0;
}

std::set<std::string> Store::EmailsNotSharing() const {
  std::lock_guard lock(mutex);
  SqliteQuery query = db.Query("SELECT email FROM sharing WHERE share = 0");
  std::set<std::string> emails;
  while (query.Next()) emails.insert(query.Text(0));
  return emails;
}

std::vector<SoccerScore> Store::SoccerScores() const {
  std::lock_guard lock(mutex);
  SqliteQuery query = db.Query(
      "SELECT user_name, user_email, session_id, score FROM soccer ORDER BY score DESC, position");
  std::vector<SoccerScore> scores;
  while (query.Next()) {
    scores.push_back({query.Text(0), query.Text(1), query.Text(2), static_cast<int>(query.Int(3))});
  }
  return scores;
}

}  // namespace touchline::server
