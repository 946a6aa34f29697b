/*
 * Keeps the app's files in one folder. Each operation that takes a name checks it with
 * IsPlainFileName before joining it to the folder, and does nothing on disk while the folder is
 * still unset.
 */
#include "platform/device/PersistentData.h"

#include <system_error>

#include "platform/runtime/Runtime.h"
#include "platform/storage/DurableFile.h"

namespace touchline::platform {

bool IsPlainFileName(std::string_view name) {
  // The explicit length 2 keeps the NUL in the searched set; built from the literal alone, the
  // view would end before it.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool PersistentData::WriteFile(std::string_view name, std::span<const std::uint8_t> bytes,
                               std::string* error) const {
  if (!IsPlainFileName(name)) {
    *error = "not a plain file name";
    return false;
  }
  if (folder.empty()) {
    *error = "no persistent data folder";
    return false;
  }
  std::error_code failed;
  // True only when the folder was newly made, so an existing folder keeps its permissions. Both
  // calls report through the same error code, checked once below.
  if (std::filesystem::create_directories(folder, failed)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, failed);
  }
  if (failed) {
    *error = "cannot make " + folder.string() + ": " + failed.message();
    return false;
  }
  return WriteFileDurably(folder / std::string(name), bytes, 0600, WhenPresent::Replace, error);
}

bool PersistentData::Exists(std::string_view name) const {
  if (!IsPlainFileName(name) || folder.empty()) return false;
  // With an error code a failed lookup reads as false instead of throwing.
  std::error_code ignored;
  return std::filesystem::is_regular_file(folder / std::string(name), ignored);
}

void PersistentData::Remove(std::string_view name) const {
  if (!IsPlainFileName(name) || folder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(folder / std::string(name), ignored);
}

PersistentData& PersistentDataOf(Runtime& runtime) {
  return runtime.GetContext().Get<PersistentData>();
}

}  // namespace touchline::platform
