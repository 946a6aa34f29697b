/*
 * Tests by file type and access rights whether a path can be written, without opening it.
 */
#include "app/WritableFile.h"

#include <unistd.h>

#include <system_error>

namespace touchline::app {

bool CanWriteFile(const std::filesystem::path& file) {
  std::error_code code;
  // A bare name such as state.json has no parent path, so the current folder is checked.
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return std::filesystem::exists(file, code)
             ? std::filesystem::is_regular_file(file, code) && ::access(file.c_str(), W_OK) == 0
             : std::filesystem::is_directory(folder, code) &&
                   ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace touchline::app
