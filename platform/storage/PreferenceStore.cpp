/*
 * Keeps keys and values in a map in memory and mirrors changes to SQLite through prepared
 * statements. Opening prepares the statements and loads the map; the getters then read the map
 * alone, and the setters run their statement first and touch the map only once it succeeded. A
 * grouped write puts several setters into one transaction and restores the earlier map if it
 * fails. Changes from other connections arrive by rebuilding the map, on request or when SQLite's
 * data version has moved.
 */
#include "platform/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <limits>

#include "platform/runtime/Log.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteTransaction.h"

namespace touchline::platform {

namespace {

// Keys are blobs so that any byte string, invalid UTF-8 and NUL included, is its own key and
// compares byte by byte. The value column has no declared type, so SQLite keeps integers
// and texts apart instead of converting one into the other.
constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS preferences (key BLOB PRIMARY KEY NOT NULL, value NOT NULL)";

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& folder,
                                                       std::string* error,
                                                       const StoreOptions& options) {
  // Collected locally because the caller's error may be null, while the steps below need a place
  // to write to.
  std::string text;
  auto database = SqliteDatabase::Open(folder, FileName, schema, options.BusyTimeout, &text);
  if (database == nullptr) {
    if (error != nullptr) *error = text;
    return nullptr;
  }
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(database), options));
  // Prepare comes first because Load runs selectAll. A store that fails either step is dropped, so
  // no caller gets one without its copy.
  if (!store->Prepare(&text) || !store->Load(&text)) {
    if (error != nullptr) *error = "cannot read " + (folder / FileName).string() + ": " + text;
    return nullptr;
  }
  return store;
}

bool PreferenceStore::Check(const std::filesystem::path& folder, std::string* error) {
  return SqliteDatabase::Check(folder, FileName, error);
}

PreferenceStore::PreferenceStore(std::unique_ptr<SqliteDatabase> database,
                                 const StoreOptions& storeOptions)
    : db(std::move(database)), options(storeOptions) {}

// Defined here because the header only declares SqliteDatabase and SqliteStatement, and unique_ptr
// needs the full types to delete them. db is declared first and so destroyed last, after the
// statements prepared on it.
PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::Prepare(std::string* error) {
  upsert = db->Prepare(
      "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
      error);
  remove = db->Prepare("DELETE FROM preferences WHERE key = ?1", error);
  removeAll = db->Prepare("DELETE FROM preferences", error);
  selectAll = db->Prepare("SELECT key, value FROM preferences", error);
  return upsert && remove && removeAll && selectAll;
}

// Builds the new map aside and moves it into values only after the last row, so a read that fails
// part-way leaves the old copy whole.
bool PreferenceStore::Load(std::string* error) {
  std::map<std::string, Value, std::less<>> loaded;
  auto use = selectAll->Start();
  int rc = SQLITE_ROW;
  while ((rc = selectAll->Step()) == SQLITE_ROW) {
    // Copied at once, as SQLite's column memory does not outlast the next step.
    std::string key(selectAll->ColumnBytes(0));
    switch (selectAll->ColumnType(1)) {
      case SQLITE_INTEGER:
        loaded.insert_or_assign(std::move(key), selectAll->ColumnInt(1));
        break;
      case SQLITE_TEXT:
        loaded.insert_or_assign(std::move(key), std::string(selectAll->ColumnBytes(1)));
        break;
      default:
        // The key is kept so that HasKey and Keys still report it, though neither getter finds a
        // type it can return.
        loaded.insert_or_assign(std::move(key), std::monostate{});
        break;
    }
  }
  if (rc != SQLITE_DONE) {
    if (error != nullptr) *error = db->LastError();
    return false;
  }
  values = std::move(loaded);
  return true;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto found = values.find(key);
  if (found == values.end()) return std::string(defaultValue);
  if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
  return std::string(defaultValue);
}

// A missing key or a value of another type falls through to comparing the default, which is what
// GetString would have returned.
bool PreferenceStore::StringEquals(std::string_view key, std::string_view value,
                                   std::string_view defaultValue) const {
  auto found = values.find(key);
  if (found != values.end()) {
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text == value;
  }
  return defaultValue == value;
}

// With a 32-bit int, a stored 3000000000 lies above the maximum of 2147483647 and gives
// defaultValue, just as a string or a missing key does.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  const auto* number = std::get_if<std::int64_t>(&found->second);
  // A wider integer written by another tool is not an int of ours; truncating it would
  // invent a value.
  if (number == nullptr || *number < std::numeric_limits<int>::min() ||
      *number > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return static_cast<int>(*number);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values.contains(key);
}

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  // std::string compares as unsigned bytes, so the map's order is also the order of the key blobs
  // in SQLite.
  for (const auto& entry : values) keys.push_back(entry.first);
  return keys;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  {
    auto use = upsert->Start();
    upsert->BindBlob(1, key);
    upsert->BindText(2, value);
    if (!Write("set a string", *upsert)) return false;
  }
  values.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  {
    auto use = upsert->Start();
    upsert->BindBlob(1, key);
    upsert->BindInt(2, value);
    if (!Write("set an integer", *upsert)) return false;
  }
  // Widened to the alternative that Load produces and GetInt looks for.
  values.insert_or_assign(std::string(key), std::int64_t{value});
  return true;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  {
    auto use = remove->Start();
    remove->BindBlob(1, key);
    if (!Write("delete a key", *remove)) return false;
  }
  // Deleting a missing key succeeds in SQLite without touching a row, so there may be nothing to
  // erase here.
  auto found = values.find(key);
  if (found != values.end()) values.erase(found);
  return true;
}

bool PreferenceStore::DeleteAll() {
  {
    auto use = removeAll->Start();
    if (!Write("delete all keys", *removeAll)) return false;
  }
  values.clear();
  return true;
}

// The reason is written to error without a test for null, so the caller must pass a string.
bool PreferenceStore::WriteTogether(const std::function<bool(PreferenceStore&)>& writes,
                                    std::string* error) {
  SqliteTransaction transaction(*db, SqliteTransaction::Kind::Write);
  if (!transaction.Began()) {
    *error = transaction.Error();
    return false;
  }
  // The setters change the map as each statement succeeds, ahead of the commit, so the earlier map
  // is needed to undo them.
  auto kept = values;
  if (!writes(*this)) {
    *error = db->LastError();
  } else if (transaction.Commit()) {
    return true;
  } else {
    *error = transaction.Error();
  }
  // The transaction rolls back as it goes; the copy goes back with it.
  values = std::move(kept);
  return false;
}

bool PreferenceStore::Reload() {
  std::string error;
  if (Load(&error)) return true;
  if (options.Logger != nullptr) options.Logger->Error("[PreferenceStore] reload failed: " + error);
  return false;
}

// Compares SQLite's data_version, which moves when another connection commits but not for this
// connection's own writes, with the one last noted. loadedVersion starts at -1, so the first
// answer leads to a load. With 3 noted, an answer of 3 ends without loading; an answer of 4 calls
// Load and is noted only if that succeeds, so a failed load is tried again at the next call.
bool PreferenceStore::ReloadIfChanged() {
  std::string error;
  // Prepared on first use, and tried again at the next call if that failed.
  if (!dataVersion) dataVersion = db->Prepare("PRAGMA data_version", &error);
  std::int64_t version = -1;
  if (dataVersion) {
    auto use = dataVersion->Start();
    if (dataVersion->Step() == SqliteStatement::Row) {
      version = dataVersion->ColumnInt(0);
    } else {
      error = db->LastError();
    }
  }
  // Read after the version, so a commit in between is seen now or at the next call.
  if (version >= 0 && (version == loadedVersion || Load(&error))) {
    loadedVersion = version;
    // Cleared on success, so that a later failure is logged anew.
    reloadFailing = false;
    return true;
  }
  // Asked every frame: a lasting failure is logged once, not once a frame.
  if (!reloadFailing && options.Logger != nullptr) {
    options.Logger->Error("[PreferenceStore] cannot read the host's writes: " + error);
  }
  reloadFailing = true;
  return false;
}

// Keys are left out of the message: some of them name the user.
bool PreferenceStore::Write(std::string_view operation, SqliteStatement& statement) {
  // Meant for statements that return no rows: a completed one gives SQLITE_DONE, and any other
  // code counts as a failure.
  int rc = statement.Step();
  if (rc == SQLITE_DONE) return true;
  if (options.Logger != nullptr) {
    options.Logger->Error("[PreferenceStore] cannot " + std::string(operation) + ": " +
                          db->ErrorText(rc));
  }
  return false;
}

}  // namespace touchline::platform
