#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace touchline::testing {

// Everything under a folder: each entry's kind, permissions and content, by relative path
// ("" for the folder itself). Equal snapshots mean nothing was created, removed or changed.
// An absent folder gives an empty snapshot.
inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  std::error_code code;
  if (!std::filesystem::exists(folder, code)) return entries;
  auto describe = [](const std::filesystem::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    std::ostringstream text;
    text << std::oct << (info.st_mode & 07777) << ' ';
    if (std::filesystem::is_directory(path)) return text.str() + "folder";
    std::ifstream in(path, std::ios::binary);
    text << in.rdbuf();
    return text.str();
  };
  entries[""] = describe(folder);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, code)) {
    entries[std::filesystem::relative(entry.path(), folder).string()] = describe(entry.path());
  }
  return entries;
}

}  // namespace touchline::testing
