/*
 * Opens a SQLite file, puts it into WAL mode and hands out prepared statements on the one
 * connection it owns. Open works in a fixed order: folder, connection, error codes and busy
 * timeout, journal mode, sync level, then schema. A failure on the way gives nullptr, with any
 * opened connection closed again. Check tests an existing file through a separate read-only
 * connection that it closes before returning. After Open, Execute and Prepare run SQL, and
 * LastError or ErrorText turn a failure into text.
 */
#include "platform/storage/SqliteDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <system_error>

namespace touchline::platform {

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& folder,
                                                     const char* fileName, const char* schema,
                                                     std::chrono::milliseconds busyTimeout,
                                                     std::string* error) {
  // Only two fields are replaced, so durability keeps its default, Full.
  SqliteOptions options;
  options.schema = schema;
  options.busyTimeout = busyTimeout;
  return Open(folder, fileName, options, error);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& folder,
                                                     const char* fileName,
                                                     const SqliteOptions& options,
                                                     std::string* error) {
  const std::filesystem::path file = folder / fileName;
  // Returns nullptr, which converts to the unique_ptr result, so each failure below is a single
  // return. A caller that wants no text may pass a null error.
  auto fail = [&](std::string_view what) {
    if (error != nullptr) *error = "cannot open " + file.string() + ": " + std::string(what);
    return nullptr;
  };
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  // The code is tested, not the return value: create_directories also returns false when the
  // folder already exists, which is no failure here.
  if (code) return fail("cannot create the folder: " + code.message());

  sqlite3* connection = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails, and it holds the detailed
    // message. It is null only when there was no memory for it. The text is copied before the
    // close frees it.
    std::string text = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
    sqlite3_close_v2(connection);
    return fail(text);
  }
  // From here the object owns the connection, so every early return below closes it.
  std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(connection));
  // With extended codes on, the codes returned by Step are the same kind that ErrorText compares
  // with sqlite3_extended_errcode.
  sqlite3_extended_result_codes(connection, 1);
  sqlite3_busy_timeout(connection, static_cast<int>(options.busyTimeout.count()));

  // The pragma answers with the mode in force; anything but "wal" (a read-only medium, a
  // file system without shared memory) would lose the crash guarantees, so it is an error.
  std::string text;
  auto mode = database->Prepare("PRAGMA journal_mode=WAL", &text);
  if (mode == nullptr) return fail(text);
  {
    auto use = mode->Start();
    if (mode->Step() != SQLITE_ROW) return fail(database->LastError());
    if (mode->ColumnBytes(0) != "wal") return fail("the file cannot use a write-ahead log");
  }
  const char* synchronous = options.durability == SqliteOptions::Durability::Full
                                ? "PRAGMA synchronous=FULL"
                                : "PRAGMA synchronous=NORMAL";
  if (!database->Execute(synchronous, &text)) return fail(text);
  // The schema runs last, so its own writes already use the log and the chosen sync level. A null
  // schema is skipped.
  if (options.schema != nullptr && !database->Execute(options.schema, &text)) return fail(text);
  return database;
}

namespace {

// The file as a URI for sqlite3_open_v2: '%', '?' and '#' would end or change the path.
std::string FileUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char hex[] = "0123456789ABCDEF";
      uri += '%';
      // The high and low four bits each pick a hex digit: '?' is 0x3F, so it becomes "%3F" and
      // "/a?b" gives "file:/a%3Fb". The query that Check appends then starts at the only bare '?'.
      uri += hex[static_cast<unsigned char>(c) >> 4];
      uri += hex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri;
}

bool CanCreateIn(std::filesystem::path folder) {
  std::error_code code;
  folder = std::filesystem::absolute(folder, code);
  // Climbs to the nearest ancestor that exists: for /data/a/b with only /data present, /data is
  // the one tested. The root is its own parent, which ends the climb.
  while (!folder.empty() && !std::filesystem::exists(folder, code)) {
    if (folder == folder.parent_path()) return false;
    folder = folder.parent_path();
  }
  // Making an entry in a folder needs both write and search permission. A plain file in the
  // folder's place is refused by is_directory.
  return std::filesystem::is_directory(folder, code) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

bool SqliteDatabase::Check(const std::filesystem::path& folder, const char* fileName,
                           std::string* error) {
  const std::filesystem::path file = folder / fileName;
  auto fail = [&](std::string_view what) {
    if (error != nullptr) *error = "cannot open " + file.string() + ": " + std::string(what);
    return false;
  };
  std::error_code code;
  if (!std::filesystem::exists(file, code)) {
    // fail returns false, so the expression is either true or false with the error filled in.
    return CanCreateIn(folder) || fail("the folder cannot be created or written");
  }
  if (::access(file.c_str(), R_OK | W_OK) != 0) return fail("the file cannot be written");
  // Immutable: no lock, journal or shared-memory file is made, so the folder stays as it is.
  sqlite3* connection = nullptr;
  int rc = sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &connection,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc == SQLITE_OK) {
    // Opening is lazy and does not read the file. This query makes SQLite read the header and
    // schema, so a file that is not a database fails here.
    rc = sqlite3_exec(connection, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }
  // The message belongs to the connection, so it is copied before the close.
  std::string text = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
  sqlite3_close_v2(connection);
  return rc == SQLITE_OK || fail(text);
}

SqliteDatabase::~SqliteDatabase() {
  // close_v2 puts off the real close until the last statement is finalized, so a statement may be
  // destroyed after its database.
  sqlite3_close_v2(db);
}

bool SqliteDatabase::Execute(const char* sql, std::string* error) {
  char* message = nullptr;
  // Runs the statements in order and stops at the first failure. Those before it stay in effect
  // unless an open transaction undoes them.
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK && error != nullptr) {
    *error = message != nullptr ? message : sqlite3_errstr(rc);
  }
  // SQLite allocated the message, so SQLite must free it; null is accepted.
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

std::unique_ptr<SqliteStatement> SqliteDatabase::Prepare(std::string_view sql, std::string* error) {
  return SqliteStatement::Prepare(db, sql, error);
}

std::string SqliteDatabase::LastError() const {
  // Returned as a copy, because the next call on the connection may overwrite the message.
  return sqlite3_errmsg(db);
}

std::string SqliteDatabase::ErrorText(int resultCode) const {
  // A failed bind never reaches the connection, so its message would be a stale one.
  if (sqlite3_extended_errcode(db) == resultCode) return sqlite3_errmsg(db);
  return sqlite3_errstr(resultCode);
}

}  // namespace touchline::platform
