#pragma once

#include <string>

namespace touchline::platform {

class SqliteDatabase;

// A transaction on one connection that rolls back unless committed. A write transaction takes
// the file's write lock at once, so it waits (up to the busy timeout) at its start instead of
// failing half way; a read transaction sees one snapshot for all its statements.
class SqliteTransaction {
 public:
  enum class Kind { Read, Write };

  SqliteTransaction(SqliteDatabase& database, Kind kind);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // False, with the reason in Error(), when the transaction could not begin.
  bool Began() const { return began; }
  const std::string& Error() const { return error; }
  bool Commit();

 private:
  SqliteDatabase& database;
  bool began = false;
  bool done = false;
  std::string error;
};

}  // namespace touchline::platform
