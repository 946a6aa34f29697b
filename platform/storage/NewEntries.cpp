/*
 * Takes a snapshot of a folder's entry names and later deletes whatever is not in it, comparing
 * names alone and only at the top level.
 */
#include "platform/storage/NewEntries.h"

#include <system_error>

namespace touchline::platform {

NewEntries::NewEntries(std::filesystem::path where) : folder(std::move(where)) {
  std::error_code error;
  existed = std::filesystem::is_directory(folder, error);
  if (!existed) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    before.insert(entry.path().filename().string());
  }
}

void NewEntries::Remove() const {
  std::error_code error;
  if (!existed) {
    std::filesystem::remove_all(folder, error);
    return;
  }
  // Names are gathered first, because it is unspecified whether a directory iterator notices
  // entries deleted while it runs.
  std::set<std::string> added;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!before.contains(name)) added.insert(name);
  }
  for (const std::string& name : added) std::filesystem::remove_all(folder / name, error);
}

}  // namespace touchline::platform
