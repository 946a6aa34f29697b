#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteStatement.h"
#include "platform/storage/SqliteTransaction.h"

namespace touchline::server {

// One connection to the server's database and the statements it has run, each prepared once
// and kept. Failures throw std::runtime_error: a request that meets one gets a 500.
class StoreConnection {
 public:
  StoreConnection(const std::filesystem::path& folder, const char* fileName, const char* schema);
  StoreConnection(const StoreConnection&) = delete;
  StoreConnection& operator=(const StoreConnection&) = delete;

  platform::SqliteStatement& Statement(std::string_view sql);
  void Execute(const char* sql);
  platform::SqliteDatabase& Database() { return *db; }

 private:
  std::unique_ptr<platform::SqliteDatabase> db;
  std::map<std::string, std::unique_ptr<platform::SqliteStatement>, std::less<>> statements;
};

// One run of a kept statement: binds (request input only ever reaches SQL here), then rows.
// The statement is reset when the query goes.
class StoreQuery {
 public:
  StoreQuery(StoreConnection& connection, std::string_view sql);
  StoreQuery(const StoreQuery&) = delete;
  StoreQuery& operator=(const StoreQuery&) = delete;

  // 1-based like SQLite's own binds.
  StoreQuery& Bind(int index, std::string_view text);
  StoreQuery& Bind(int index, std::int64_t value);
  StoreQuery& Bind(int index, double value);

  // True while a row is available.
  bool Next();
  // Runs a statement that returns no rows.
  void Run();

  std::string Text(int column) { return std::string(statement.ColumnBytes(column)); }
  std::int64_t Int(int column) { return statement.ColumnInt(column); }
  double Real(int column) { return statement.ColumnReal(column); }

 private:
  StoreConnection& connection;
  platform::SqliteStatement& statement;
  platform::SqliteStatement::Use use;
};

// A transaction of a store connection that throws when it cannot begin or commit.
class StoreTransaction {
 public:
  StoreTransaction(StoreConnection& connection, platform::SqliteTransaction::Kind kind);
  void Commit();

 private:
  platform::SqliteTransaction transaction;
};

}  // namespace touchline::server
