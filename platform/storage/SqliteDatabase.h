#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/SqliteStatement.h"

struct sqlite3;

namespace touchline::platform {

// How a connection is set up. The defaults are the stores': every commit synced before it
// returns, and a busy timeout for the other process that shares the file.
struct SqliteOptions {
  // Full syncs the log on every commit, so a returned write survives a power cut; Normal syncs
  // at checkpoints only, so it survives a killed process but may lose the last commits to a
  // power cut.
  enum class Durability { Full, Normal };

  const char* schema = "";
  std::chrono::milliseconds busyTimeout{2000};
  Durability durability = Durability::Full;
};

// One SQLite connection in WAL mode, so that readers on other connections never wait for a
// writer. Not thread-safe: one thread at a time per connection.
class SqliteDatabase {
 public:
  // Opens or creates <folder>/<fileName>, creating the folder too, and runs the schema
  // statement. A file that is not a database, or one that cannot be written, gives nullptr
  // and an error text.
  static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& folder,
                                              const char* fileName, const char* schema,
                                              std::chrono::milliseconds busyTimeout,
                                              std::string* error);
  static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& folder,
                                              const char* fileName, const SqliteOptions& options,
                                              std::string* error);
  // Whether Open would succeed on <folder>/<fileName> as it is, without creating or changing
  // anything: an existing file must be a readable and writable database, and a missing one
  // must be creatable (the folder exists and is writable, or can be made).
  static bool Check(const std::filesystem::path& folder, const char* fileName, std::string* error);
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
