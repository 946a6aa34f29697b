/*
 * Wraps one compiled SQLite statement for repeated runs. A caller takes a Use guard from Start,
 * binds values, steps and reads columns; the guard then calls Reset. Binds return nothing: the
 * first failure is kept in bindError and comes out of Step.
 */
#include "platform/storage/SqliteStatement.h"

#include <sqlite3.h>

namespace touchline::platform {

// The header repeats these codes as plain numbers to avoid including sqlite3.h; a mismatch stops
// the build.
static_assert(SqliteStatement::Row == SQLITE_ROW && SqliteStatement::Done == SQLITE_DONE);

namespace {

// SQLite turns a null pointer into SQL NULL, which would make an empty value look missing.
const char* NonNull(const void* data) {
  static constexpr char empty[] = "";
  return data != nullptr ? static_cast<const char*>(data) : empty;
}

}  // namespace

std::unique_ptr<SqliteStatement> SqliteStatement::Prepare(sqlite3* db, std::string_view sql,
                                                          std::string* error) {
  sqlite3_stmt* handle = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &handle, nullptr);
  // Text with no statement in it, such as a lone comment, compiles to SQLITE_OK with a null
  // handle, so both are tested.
  if (rc != SQLITE_OK || handle == nullptr) {
    if (error != nullptr) *error = sqlite3_errmsg(db);
    sqlite3_finalize(handle);
    return nullptr;
  }
  return std::unique_ptr<SqliteStatement>(new SqliteStatement(handle));
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(handle);
}

void SqliteStatement::BindBlob(int index, std::string_view bytes) {
  Remember(
      sqlite3_bind_blob64(handle, index, NonNull(bytes.data()), bytes.size(), SQLITE_TRANSIENT));
}

void SqliteStatement::BindText(int index, std::string_view text) {
  Remember(sqlite3_bind_text64(handle, index, NonNull(text.data()), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8));
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
  Remember(sqlite3_bind_int64(handle, index, value));
}

void SqliteStatement::BindReal(int index, double value) {
  Remember(sqlite3_bind_double(handle, index, value));
}

int SqliteStatement::Step() {
  // Without this check the statement would run with NULL in place of the value that failed to
  // bind.
  if (bindError != SQLITE_OK) return bindError;
  return sqlite3_step(handle);
}

int SqliteStatement::ColumnType(int index) {
  return sqlite3_column_type(handle, index);
}

std::int64_t SqliteStatement::ColumnInt(int index) {
  return sqlite3_column_int64(handle, index);
}

double SqliteStatement::ColumnReal(int index) {
  return sqlite3_column_double(handle, index);
}

std::string_view SqliteStatement::ColumnBytes(int index) {
  const void* data = sqlite3_column_blob(handle, index);
  int size = sqlite3_column_bytes(handle, index);
  // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both come back as
  // an empty view. ColumnType tells them apart.
  if (data == nullptr || size <= 0) return {};
  return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

void SqliteStatement::Reset() {
  sqlite3_reset(handle);
  // sqlite3_reset keeps the bound values. Clearing them stops a later use from inheriting one and
  // releases the copied buffers.
  sqlite3_clear_bindings(handle);
  bindError = SQLITE_OK;
}

void SqliteStatement::Remember(int bindResult) {
  // Later binds, even successful ones, do not hide the first failure.
  if (bindError == SQLITE_OK) bindError = bindResult;
}

}  // namespace touchline::platform
