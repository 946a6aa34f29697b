#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/storage/StoreOptions.h"

namespace touchline::platform {

// Hosts include this header; the database stays behind it.
class SqliteDatabase;
class SqliteStatement;

// The string and integer settings shared with the host application, which opens the same
// file from its own process. Reads come from an in-memory copy; every write is committed to
// disk before it returns and only then shows in the copy.
class PreferenceStore {
 public:
  static constexpr const char* FileName = "preferences.db";

  // Opens <folder>/preferences.db, creating the folder and the file when missing. Gives
  // nullptr and an error text when the file is not a usable database.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& folder,
                                               std::string* error,
                                               const StoreOptions& options = {});
  // Whether Open would succeed, found without creating or changing anything.
  static bool Check(const std::filesystem::path& folder, std::string* error);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key that is missing or holds the other type gives the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // GetString(key, defaultValue) == value without making a copy, for checks run every frame.
  bool StringEquals(std::string_view key, std::string_view value,
                    std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  // Every key, in byte order.
  std::vector<std::string> Keys() const;

  // False (and a logged error) when the write did not reach the disk; the copy is unchanged.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Runs `writes` (calls of the setters above, false when one fails) as one commit: either all
  // of them reach the disk, or none does and the copy stays as it was. False, with the reason
  // in `error`, when a write or the commit fails.
  bool WriteTogether(const std::function<bool(PreferenceStore&)>& writes, std::string* error);

  // Replaces the copy with what is on disk now, e.g. after the host wrote. On failure the
  // copy stays as it was.
  bool Reload();
  // Reloads only when another connection (the host's process) has committed since the copy
  // was taken; asking costs one cheap query, so it may be called every frame. False when the
  // question or the reload failed (logged); the copy then stays as it was.
  bool ReloadIfChanged();

 private:
  // monostate: a value of a type neither side writes (a real or a blob from another tool);
  // it exists but reads as the default.
  using Value = std::variant<std::monostate, std::int64_t, std::string>;

  PreferenceStore(std::unique_ptr<SqliteDatabase> database, const StoreOptions& options);
  bool Prepare(std::string* error);
  bool Load(std::string* error);
  bool Write(std::string_view operation, SqliteStatement& statement);

  std::unique_ptr<SqliteDatabase> db;
  std::unique_ptr<SqliteStatement> upsert;
  std::unique_ptr<SqliteStatement> remove;
  std::unique_ptr<SqliteStatement> removeAll;
  std::unique_ptr<SqliteStatement> selectAll;
  // Asked for by ReloadIfChanged: SQLite's count of other connections' commits.
  std::unique_ptr<SqliteStatement> dataVersion;
  std::int64_t loadedVersion = -1;
  bool reloadFailing = false;
  StoreOptions options;
  std::map<std::string, Value, std::less<>> values;
};

}  // namespace touchline::platform
