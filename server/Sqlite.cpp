/*
 * Wraps the SQLite C interface so that failures become std::runtime_error and destructors release
 * the handles. A query is prepared in its constructor, bound, then stepped with Next or Run, and
 * its columns are read while a row is current. Queries must be destroyed before their database,
 * because sqlite3_close refuses to close a connection that still has statements.
 */
#include "server/Sqlite.h"

#include <sqlite3.h>

#include <stdexcept>

namespace touchline::server {
namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

SqliteQuery::SqliteQuery(sqlite3* connection, std::string_view sql) : db(connection) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK) {
    Fail(db, "prepare");
  }
}

SqliteQuery::~SqliteQuery() {
  sqlite3_finalize(statement);
}

SqliteQuery& SqliteQuery::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end right after the call.
  if (sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail(db, "bind");
  }
  return *this;
}

SqliteQuery& SqliteQuery::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(statement, index, value) != SQLITE_OK) Fail(db, "bind");
  return *this;
}

SqliteQuery& SqliteQuery::Bind(int index, double value) {
  if (sqlite3_bind_double(statement, index, value) != SQLITE_OK) Fail(db, "bind");
  return *this;
}

bool SqliteQuery::Next() {
  int result = sqlite3_step(statement);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  Fail(db, "step");
}

void SqliteQuery::Run() {
  while (Next()) {
  }
}

std::string SqliteQuery::Text(int column) const {
  // Fetched before the byte count, so that the count is that of the converted text; SQL NULL
  // becomes an empty string.
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::int64_t SqliteQuery::Int(int column) const {
  return sqlite3_column_int64(statement, column);
}

double SqliteQuery::Real(int column) const {
  return sqlite3_column_double(statement, column);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle; its message must be copied before the handle is
    // closed.
    std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file.string() + ": " + message);
  }
  Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close(db);
}

void SqliteDatabase::Execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    throw std::runtime_error("sql: " + text);
  }
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase& owner) : database(owner) {
  // Takes the write lock at once instead of at the first write. SQLite does not nest BEGIN, so a
  // second Transaction on this connection throws.
  database.Execute("BEGIN IMMEDIATE");
}

SqliteDatabase::Transaction::~Transaction() {
  // Bypasses Execute, which could throw out of a destructor.
  if (!done) sqlite3_exec(database.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteDatabase::Transaction::Commit() {
  database.Execute("COMMIT");
  // Reached only if COMMIT succeeded; otherwise the destructor still rolls back.
  done = true;
}

}  // namespace touchline::server
