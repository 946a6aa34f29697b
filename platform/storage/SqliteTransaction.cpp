/*
 * Begins a transaction in the constructor and rolls it back in the destructor unless Commit
 * succeeded.
 */
#include "platform/storage/SqliteTransaction.h"

#include "platform/storage/SqliteDatabase.h"

namespace touchline::platform {

SqliteTransaction::SqliteTransaction(SqliteDatabase& owner, Kind kind) : database(owner) {
  began = database.Execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN", &error);
}

SqliteTransaction::~SqliteTransaction() {
  if (began && !done) database.Execute("ROLLBACK", nullptr);
}

bool SqliteTransaction::Commit() {
  if (!began || done) return false;
  // A failed COMMIT leaves done false, so the caller may try again or let the destructor roll
  // back.
  done = database.Execute("COMMIT", &error);
  return done;
}

}  // namespace touchline::platform
