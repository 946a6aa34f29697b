/*
 * Runs SQL for the server's store and turns SQLite failures into std::runtime_error. A connection
 * owns the database handle and a cache of prepared statements; a query borrows one of them for a
 * single run of binds and steps, and a transaction wraps work on the same connection. Queries
 * refer into the connection, so it must outlive them.
 */
#include "server/StoreConnection.h"

#include <stdexcept>

namespace touchline::server {

StoreConnection::StoreConnection(const std::filesystem::path& folder, const char* fileName,
                                 const char* schema) {
  platform::SqliteOptions options;
  options.schema = schema;
  // A killed server keeps every acknowledged vote; only a power cut could lose the last ones.
  options.durability = platform::SqliteOptions::Durability::Normal;
  options.busyTimeout = std::chrono::seconds(5);
  std::string error;
  db = platform::SqliteDatabase::Open(folder, fileName, options, &error);
  if (db == nullptr) throw std::runtime_error(error);
}

platform::SqliteStatement& StoreConnection::Statement(std::string_view sql) {
  // The lookup compares the text itself and needs no std::string; only a first use copies it as
  // the key. The statement returned stays owned here.
  auto found = statements.find(sql);
  if (found != statements.end()) return *found->second;
  std::string error;
  auto statement = db->Prepare(sql, &error);
  if (statement == nullptr) throw std::runtime_error("sql: " + error);
  return *statements.emplace(std::string(sql), std::move(statement)).first->second;
}

void StoreConnection::Execute(const char* sql) {
  std::string error;
  if (!db->Execute(sql, &error)) throw std::runtime_error("sql: " + error);
}

// Queries with equal text on one connection share one statement, so finish one before starting the
// next.
StoreQuery::StoreQuery(StoreConnection& owner, std::string_view sql)
    : connection(owner), statement(owner.Statement(sql)), use(statement.Start()) {}

StoreQuery& StoreQuery::Bind(int index, std::string_view text) {
  statement.BindText(index, text);
  return *this;
}

StoreQuery& StoreQuery::Bind(int index, std::int64_t value) {
  statement.BindInt(index, value);
  return *this;
}

StoreQuery& StoreQuery::Bind(int index, double value) {
  statement.BindReal(index, value);
  return *this;
}

bool StoreQuery::Next() {
  int result = statement.Step();
  if (result == platform::SqliteStatement::Row) return true;
  if (result == platform::SqliteStatement::Done) return false;
  // Any result but a row or the end throws, so a loop over Next cannot take an error for the last
  // row.
  throw std::runtime_error("sql: " + connection.Database().ErrorText(result));
}

void StoreQuery::Run() {
  while (Next()) {
  }
}

StoreTransaction::StoreTransaction(StoreConnection& connection,
                                   platform::SqliteTransaction::Kind kind)
    : transaction(connection.Database(), kind) {
  if (!transaction.Began()) throw std::runtime_error("sql: " + transaction.Error());
}

void StoreTransaction::Commit() {
  if (!transaction.Commit()) throw std::runtime_error("sql: " + transaction.Error());
}

}  // namespace touchline::server
