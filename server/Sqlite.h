#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace touchline::server {

// A prepared statement with bound parameters; request input only ever reaches SQL through
// Bind, never through the statement's text. Reset on destruction.
class SqliteQuery {
 public:
  SqliteQuery(sqlite3* db, std::string_view sql);
  ~SqliteQuery();
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;

  // 1-based like SQLite's own binds.
  SqliteQuery& Bind(int index, std::string_view text);
  SqliteQuery& Bind(int index, std::int64_t value);
  SqliteQuery& Bind(int index, double value);

  // True while a row is available.
  bool Next();
  // Runs a statement that returns no rows; throws on failure.
  void Run();

  std::string Text(int column) const;
  std::int64_t Int(int column) const;
  double Real(int column) const;

 private:
  sqlite3* db;
  sqlite3_stmt* statement = nullptr;
};

// One SQLite connection in WAL mode. Not thread-safe; the store serialises access.
class SqliteDatabase {
 public:
  explicit SqliteDatabase(const std::filesystem::path& file);  // throws on failure
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  void Execute(const char* sql);
  SqliteQuery Query(std::string_view sql) { return SqliteQuery(db, sql); }

  // Commits on Commit(), rolls back when destroyed without it.
  class Transaction {
   public:
    explicit Transaction(SqliteDatabase& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

   private:
    SqliteDatabase& database;
    bool done = false;
  };

 private:
  sqlite3* db = nullptr;
};

}  // namespace touchline::server
