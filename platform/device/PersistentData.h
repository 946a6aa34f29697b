#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace touchline::platform {

class Runtime;

// The app's own folder for files it keeps between runs (the last photo), below the run's data
// folder. One per run, in the runtime's process context; the host program names the folder.
// Files are named by a plain file name, so nothing written here can land outside the folder.
class PersistentData {
 public:
  // The folder below the data folder that the host program gives it.
  static constexpr const char* FolderName = "files";

  void SetFolder(std::filesystem::path value) { folder = std::move(value); }
  // Empty until the host program names it.
  const std::filesystem::path& Folder() const { return folder; }
  // The folder as text, as the module builds paths from it.
  std::string Path() const { return folder.string(); }

  // Writes the whole file, replacing an earlier one only once the new one is complete, so a
  // reader never sees half of it. Creates the folder (owner only) when needed. False with the
  // reason when the name is not a plain file name or the file cannot be written.
  bool WriteFile(std::string_view name, std::span<const std::uint8_t> bytes,
                 std::string* error) const;
  bool Exists(std::string_view name) const;
  // Removes the file if it is there.
  void Remove(std::string_view name) const;

 private:
  std::filesystem::path folder;
};

// A name of one file in a folder: not empty, not "." or "..", without '/' or NUL.
bool IsPlainFileName(std::string_view name);

// The run's persistent data folder.
PersistentData& PersistentDataOf(Runtime& runtime);

}  // namespace touchline::platform
