#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/SqliteStatement.h"

struct sqlite3;

namespace touchline::platform {

// One SQLite connection set up the way both stores need it: WAL journal, every commit synced
// before it returns, and a busy timeout for the other process that shares the file.
class SqliteDatabase {
 public:
  // Opens or creates <folder>/<fileName>, creating the folder too, and runs the schema
  // statement. A file that is not a database, or one that cannot be written, gives nullptr
  // and an error text.
  static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& folder,
                                              const char* fileName, const char* schema,
                                              std::chrono::milliseconds busyTimeout,
                                              std::string* error);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs statements that return no rows (schema set-up).
  bool Execute(const char* sql, std::string* error);
  std::unique_ptr<SqliteStatement> Prepare(std::string_view sql, std::string* error);

  // The text of the connection's most recent failure.
  std::string LastError() const;
  // The text for a result code: the connection's message when it belongs to that failure.
  std::string ErrorText(int resultCode) const;

 private:
  explicit SqliteDatabase(sqlite3* connection) : db(connection) {}

  sqlite3* db;
};

}  // namespace touchline::platform
