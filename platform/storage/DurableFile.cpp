/*
 * Puts content under a file's name in three stages: a complete hidden file beside the target, a
 * rename or hard link that gives it the name, and a flush of the folder. The text overload recasts
 * its characters as bytes and joins the same path, while a separate probe tests the folder
 * beforehand.
 */
#include "platform/storage/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/HiddenFile.h"

namespace touchline::platform {

namespace {

// The new name is only durable once the folder's entry is on disk as well.
bool SyncFolder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return synced;
}

}  // namespace

bool WriteFileDurably(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                      mode_t mode, WhenPresent present, std::string* error) {
  // A bare name such as notes.txt has no parent path and gets ".". Staging in the target's own
  // folder keeps rename and link within one file system, as both need.
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const auto written = WriteHiddenFile(folder, file.filename().string(), bytes, mode, error);
  if (!written) return false;
  // Where the name is taken, link fails with EEXIST in one step, while rename replaces the file.
  const bool named = present == WhenPresent::Replace ? ::rename(written->c_str(), file.c_str()) == 0
                                                     : ::link(written->c_str(), file.c_str()) == 0;
  // Taken before unlink, which may change errno.
  const int reason = errno;
  // After a successful link the content has two names and the hidden one must go; after a
  // successful rename it is gone already.
  if (!named || present == WhenPresent::Keep) ::unlink(written->c_str());
  if (!named) {
    *error = reason == EEXIST ? file.string() + " exists already"
                              : "cannot write " + file.string() + ": " + std::strerror(reason);
    return false;
  }
  if (!SyncFolder(folder)) {
    *error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WriteFileDurably(const std::filesystem::path& file, std::string_view text, mode_t mode,
                      WhenPresent present, std::string* error) {
  return WriteFileDurably(
      file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode,
      present, error);
}

bool CanWriteFile(const std::filesystem::path& file) {
  std::error_code code;
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (std::filesystem::exists(file, code) && !std::filesystem::is_regular_file(file, code)) {
    return false;
  }
  // The new file is made in the folder and renamed over the old one.
  return std::filesystem::is_directory(folder, code) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace touchline::platform
