/*
 * Stores named blobs in one SQLite table and treats slashes in the names as folders by querying
 * key ranges. Each save or successful load takes the next number of a counter; a save writes its
 * number with the data, while a load notes it in memory until a trim or the destructor writes it
 * out. Trimming reads these numbers newest first to decide what a folder may keep. Opening adds
 * the number's column where it is absent and continues the counter from the highest stored value.
 */
#include "platform/storage/SaveStore.h"

#include <sqlite3.h>

#include "platform/runtime/Log.h"
#include "platform/storage/SqliteTransaction.h"

namespace touchline::platform {

namespace {

// Keys are blobs, so ordering is plain byte order: a folder is the key range
// ["folder/", "folder0"), '0' being the byte after '/'. Ranges instead of LIKE or GLOB keep
// '_', '%', '*' and '?' in folder names literal.
// `used` orders entries by their last save or load, for trimming a folder.
constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS entries (key BLOB PRIMARY KEY NOT NULL, data BLOB NOT NULL, "
    "used INTEGER NOT NULL DEFAULT 0)";
// Files written before entries kept their last use.
constexpr const char* HasUsedColumn =
    "SELECT 1 FROM pragma_table_info('entries') WHERE name = 'used'";
// Rows that are already there get 0 and so rank as older than anything saved or loaded from then
// on.
constexpr const char* AddUsedColumn =
    "ALTER TABLE entries ADD COLUMN used INTEGER NOT NULL DEFAULT 0";

// Half-open: Low itself belongs to the range, High does not.
struct Range {
  std::string Low;
  std::string High;
};

// Gives "img" for "img//" and an empty view for "/", which then counts as the root.
std::string_view TrimSlashes(std::string_view folder) {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  return folder;
}

// For "a/b" the range runs from "a/b/" up to "a/b0": "a/b/c" lies inside, "a/b" and "a/b-old" sort
// below it and "a/bc" above. The name must come without trailing slashes, or the doubled slash in
// Low and High would miss the ordinary entries.
Range FolderRange(std::string_view folder) {
  std::string low(folder);
  std::string high(folder);
  low += '/';
  high += '0';
  return {std::move(low), std::move(high)};
}

}  // namespace

std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& folder, std::string* error,
                                           const StoreOptions& options) {
  std::string text;
  auto database = SqliteDatabase::Open(folder, FileName, schema, options.BusyTimeout, &text);
  if (database == nullptr) {
    if (error != nullptr) *error = text;
    return nullptr;
  }
  std::unique_ptr<SaveStore> store(new SaveStore(std::move(database), options));
  if (!store->Prepare(&text)) {
    if (error != nullptr) *error = "cannot read " + (folder / FileName).string() + ": " + text;
    return nullptr;
  }
  return store;
}

bool SaveStore::Check(const std::filesystem::path& folder, std::string* error) {
  return SqliteDatabase::Check(folder, FileName, error);
}

SaveStore::SaveStore(std::unique_ptr<SqliteDatabase> database, const StoreOptions& storeOptions)
    : db(std::move(database)), options(storeOptions) {}

SaveStore::~SaveStore() {
  // Uses not written yet only order a later trim; losing them to a failure here loses nothing.
  if (!uses.empty()) {
    // One transaction around all the updates, so that they cost a single commit.
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Write);
    if (transaction.Began() && WriteUses()) transaction.Commit();
  }
}

// The order matters: SQLite resolves column names while preparing, so the used column must exist
// before any statement that names it is prepared.
bool SaveStore::Prepare(std::string* error) {
  {
    auto hasUsed = db->Prepare(HasUsedColumn, error);
    if (!hasUsed) return false;
    auto use = hasUsed->Start();
    const int found = hasUsed->Step();
    // A row means the column is there and no row means it has to be added; any other code is a
    // failed query, not an answer.
    if (found != SQLITE_ROW && found != SQLITE_DONE) {
      *error = db->LastError();
      return false;
    }
    if (found == SQLITE_DONE && !db->Execute(AddUsedColumn, error)) return false;
  }
  {
    // COALESCE turns the NULL that MAX gives for an empty table into 0. With 41 as the highest
    // stored use, the next save or load gets 42 and ranks above every stored entry.
    auto latest = db->Prepare("SELECT COALESCE(MAX(used), 0) FROM entries", error);
    if (!latest) return false;
    auto use = latest->Start();
    if (latest->Step() != SQLITE_ROW) {
      *error = db->LastError();
      return false;
    }
    lastUse = latest->ColumnInt(0);
  }
  upsert = db->Prepare(
      "INSERT INTO entries (key, data, used) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (key) DO UPDATE SET data = excluded.data, used = excluded.used",
      error);
  markUsed = db->Prepare("UPDATE entries SET used = ?2 WHERE key = ?1", error);
  rangeByUse = db->Prepare(
      "SELECT key, length(data) FROM entries WHERE key >= ?1 AND key < ?2 "
      "ORDER BY used DESC, key",
      error);
  select = db->Prepare("SELECT data FROM entries WHERE key = ?1", error);
  exists = db->Prepare("SELECT 1 FROM entries WHERE key = ?1", error);
  remove = db->Prepare("DELETE FROM entries WHERE key = ?1", error);
  rangeExists = db->Prepare("SELECT 1 FROM entries WHERE key >= ?1 AND key < ?2 LIMIT 1", error);
  rangeRemove = db->Prepare("DELETE FROM entries WHERE key >= ?1 AND key < ?2", error);
  rangeKeys =
      db->Prepare("SELECT key FROM entries WHERE key >= ?1 AND key < ?2 ORDER BY key", error);
  allKeys = db->Prepare("SELECT key FROM entries ORDER BY key", error);
  removeAll = db->Prepare("DELETE FROM entries", error);
  return upsert && markUsed && rangeByUse && select && exists && remove && rangeExists &&
         rangeRemove && rangeKeys && allKeys && removeAll;
}

bool SaveStore::SaveString(std::string_view key, std::string_view text) {
  return Save(key, text);
}

bool SaveStore::SaveBytes(std::string_view key, std::span<const std::uint8_t> bytes) {
  return Save(key, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

bool SaveStore::Save(std::string_view key, std::string_view bytes) {
  if (key.empty()) {
    // SQLite has not been called at this point; the code only supplies the text for the log.
    Fail("save an entry without a name", SQLITE_MISUSE);
    return false;
  }
  auto use = upsert->Start();
  upsert->BindBlob(1, key);
  upsert->BindBlob(2, bytes);
  upsert->BindInt(3, ++lastUse);
  // A load noted earlier is older than this save: with 7 noted and 8 written here, a note left
  // behind would let WriteUses set the entry back to 7.
  uses.erase(std::string(key));
  return Write("save an entry", *upsert);
}

std::optional<std::string> SaveStore::LoadString(std::string_view key) {
  auto use = select->Start();
  select->BindBlob(1, key);
  int rc = select->Step();
  if (rc == SQLITE_ROW) {
    // A repeated load replaces the number noted before, so only the latest one is written.
    uses.insert_or_assign(std::string(key), ++lastUse);
    // Copied while the statement is still on its row, as SQLite's column memory does not outlast
    // the next step or reset.
    return std::string(select->ColumnBytes(0));
  }
  if (rc != SQLITE_DONE) Fail("load an entry", rc);
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> SaveStore::LoadBytes(std::string_view key) {
  auto use = select->Start();
  select->BindBlob(1, key);
  int rc = select->Step();
  if (rc == SQLITE_ROW) {
    uses.insert_or_assign(std::string(key), ++lastUse);
    std::string_view data = select->ColumnBytes(0);
    return std::vector<std::uint8_t>(data.begin(), data.end());
  }
  if (rc != SQLITE_DONE) Fail("load an entry", rc);
  return std::nullopt;
}

// Leaves uses alone: asking for an entry does not count as using it when a folder is trimmed.
bool SaveStore::Exists(std::string_view key) {
  auto use = exists->Start();
  exists->BindBlob(1, key);
  int rc = exists->Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("look up an entry", rc);
  return rc == SQLITE_ROW;
}

bool SaveStore::Delete(std::string_view key) {
  auto use = remove->Start();
  remove->BindBlob(1, key);
  return Write("delete an entry", *remove);
}

bool SaveStore::DirectoryExists(std::string_view folder) {
  folder = TrimSlashes(folder);
  if (folder.empty()) return true;
  Range range = FolderRange(folder);
  auto use = rangeExists->Start();
  rangeExists->BindBlob(1, range.Low);
  rangeExists->BindBlob(2, range.High);
  int rc = rangeExists->Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("look up a folder", rc);
  return rc == SQLITE_ROW;
}

bool SaveStore::DeleteDirectory(std::string_view folder) {
  folder = TrimSlashes(folder);
  if (folder.empty()) {
    Fail("delete a folder without a name", SQLITE_MISUSE);
    return false;
  }
  Range range = FolderRange(folder);
  auto use = rangeRemove->Start();
  rangeRemove->BindBlob(1, range.Low);
  rangeRemove->BindBlob(2, range.High);
  return Write("delete a folder", *rangeRemove);
}

bool SaveStore::DeleteAll() {
  auto use = removeAll->Start();
  return Write("delete all entries", *removeAll);
}

std::vector<std::string> SaveStore::Keys(std::string_view folder) {
  folder = TrimSlashes(folder);
  // The root needs a statement of its own, because a range built from an empty name would run from
  // "/" to "0" and cover only keys with a leading slash.
  SqliteStatement& statement = folder.empty() ? *allKeys : *rangeKeys;
  auto use = statement.Start();
  if (!folder.empty()) {
    Range range = FolderRange(folder);
    statement.BindBlob(1, range.Low);
    statement.BindBlob(2, range.High);
  }
  std::vector<std::string> keys;
  int rc = SQLITE_ROW;
  while ((rc = statement.Step()) == SQLITE_ROW) keys.emplace_back(statement.ColumnBytes(0));
  // A failed step is logged, and the keys read up to then are still returned.
  if (rc != SQLITE_DONE) Fail("list a folder", rc);
  return keys;
}

// Works in one transaction: write the noted loads, walk the folder from the newest use to the
// oldest while adding up sizes, then delete what did not fit. A return before the commit leaves
// the transaction to roll back.
bool SaveStore::TrimFolder(std::string_view folder, std::uint64_t maxBytes) {
  folder = TrimSlashes(folder);
  if (folder.empty()) {
    Fail("trim a folder without a name", SQLITE_MISUSE);
    return false;
  }
  SqliteTransaction transaction(*db, SqliteTransaction::Kind::Write);
  // The noted loads must be in the table first, since the walk sorts by the used column.
  if (!transaction.Began() || !WriteUses()) return false;
  std::vector<std::string> stale;
  {
    Range range = FolderRange(folder);
    auto use = rangeByUse->Start();
    rangeByUse->BindBlob(1, range.Low);
    rangeByUse->BindBlob(2, range.High);
    std::uint64_t kept = 0;
    int rc = SQLITE_ROW;
    while ((rc = rangeByUse->Step()) == SQLITE_ROW) {
      const auto bytes = static_cast<std::uint64_t>(rangeByUse->ColumnInt(1));
      // Once one entry is stale, all older ones are too. With maxBytes 100 and sizes 60, 50 and 10
      // from newest to oldest, 60 is kept, 50 would make 110 and goes, and 10 goes as well
      // although 70 would fit.
      if (kept + bytes <= maxBytes && stale.empty()) {
        kept += bytes;
      } else {
        stale.emplace_back(rangeByUse->ColumnBytes(0));
      }
    }
    if (rc != SQLITE_DONE) {
      Fail("list a folder", rc);
      return false;
    }
  }
  // Deleted only after the walk, because removing rows from a table while a SELECT is still
  // stepping through it can change what that SELECT returns.
  for (const std::string& key : stale) {
    auto use = remove->Start();
    remove->BindBlob(1, key);
    if (!Write("trim a folder", *remove)) return false;
  }
  if (transaction.Commit()) return true;
  if (options.Logger != nullptr) {
    options.Logger->Error("[SaveStore] cannot trim a folder: " + transaction.Error());
  }
  return false;
}

// Callers open a transaction first, or each update would be a commit of its own. An entry deleted
// since its load matches no row, which SQLite counts as success.
bool SaveStore::WriteUses() {
  for (const auto& [key, stamp] : uses) {
    auto use = markUsed->Start();
    markUsed->BindBlob(1, key);
    markUsed->BindInt(2, stamp);
    if (!Write("note an entry's use", *markUsed)) return false;
  }
  // Cleared only after every update went through, so a failure part-way keeps all the numbers
  // noted.
  uses.clear();
  return true;
}

// Meant for statements that return no rows, as a SQLITE_ROW would be reported as a failure.
bool SaveStore::Write(std::string_view operation, SqliteStatement& statement) {
  int rc = statement.Step();
  if (rc == SQLITE_DONE) return true;
  Fail(operation, rc);
  return false;
}

// Keys are left out of the message: one entry is named by the user's e-mail address.
void SaveStore::Fail(std::string_view operation, int resultCode) {
  if (options.Logger == nullptr) return;
  options.Logger->Error("[SaveStore] cannot " + std::string(operation) + ": " +
                        db->ErrorText(resultCode));
}

}  // namespace touchline::platform
