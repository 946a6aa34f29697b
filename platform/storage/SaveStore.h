#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/StoreOptions.h"

namespace touchline::platform {

// The module's file store: texts and byte blobs (encoded images) under keys that read like
// relative paths, "/" making folders. Every entry lives in one database file, so a key is
// only data: "../x" or a full URL never reaches the file system.
class SaveStore {
 public:
  static constexpr const char* FileName = "save.db";

  // Opens <folder>/save.db, creating the folder and the file when missing. Gives nullptr and
  // an error text when the file is not a usable database.
  static std::unique_ptr<SaveStore> Open(const std::filesystem::path& folder, std::string* error,
                                         const StoreOptions& options = {});
  // Whether Open would succeed, found without creating or changing anything.
  static bool Check(const std::filesystem::path& folder, std::string* error);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // False (and a logged error) when the entry did not reach the disk or the key is empty.
  // Saving replaces an entry of the same key.
  bool SaveString(std::string_view key, std::string_view text);
  bool SaveBytes(std::string_view key, std::span<const std::uint8_t> bytes);

  // An entry's content whichever call saved it; nullopt when missing or unreadable.
  std::optional<std::string> LoadString(std::string_view key);
  std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view key);

  bool Exists(std::string_view key);
  // True when the entry is gone afterwards, also when there was none.
  bool Delete(std::string_view key);

  // A folder is every entry whose key starts with "folder/"; trailing slashes of the name
  // are ignored and the entry named "folder" itself is not inside it. The root always exists.
  bool DirectoryExists(std::string_view folder);
  // Deletes every entry below the folder, sub-folders included. Refuses the empty name,
  // which would be the whole store; that is DeleteAll.
  bool DeleteDirectory(std::string_view folder);
  bool DeleteAll();

  // Every key below the folder, in byte order; the empty name lists the whole store.
  std::vector<std::string> Keys(std::string_view folder = {});

  // Deletes the entries below the folder that were saved or loaded least recently until the
  // rest hold at most `maxBytes`. False (and a logged error) when that did not reach the disk.
  bool TrimFolder(std::string_view folder, std::uint64_t maxBytes);

 private:
  SaveStore(std::unique_ptr<SqliteDatabase> database, const StoreOptions& options);
  bool Prepare(std::string* error);
  bool Save(std::string_view key, std::string_view bytes);
  bool Write(std::string_view operation, SqliteStatement& statement);
  // Writes the uses noted since the last time.
  bool WriteUses();
  void Fail(std::string_view operation, int resultCode);

  std::unique_ptr<SqliteDatabase> db;
  std::unique_ptr<SqliteStatement> upsert;
  std::unique_ptr<SqliteStatement> markUsed;
  std::unique_ptr<SqliteStatement> rangeByUse;
  std::unique_ptr<SqliteStatement> select;
  std::unique_ptr<SqliteStatement> exists;
  std::unique_ptr<SqliteStatement> remove;
  std::unique_ptr<SqliteStatement> rangeExists;
  std::unique_ptr<SqliteStatement> rangeRemove;
  std::unique_ptr<SqliteStatement> rangeKeys;
  std::unique_ptr<SqliteStatement> allKeys;
  std::unique_ptr<SqliteStatement> removeAll;
  StoreOptions options;
  // The last use handed out, growing with every save and load. Loads note theirs here and
  // write them with the next trim (or at the end), so that reading costs no write.
  std::int64_t lastUse = 0;
  std::map<std::string, std::int64_t> uses;
};

}  // namespace touchline::platform
