/*
 * Works out the user's home and pictures folders from environment variables, the password database
 * and a user-dirs.dirs file. PicturesFolder tries its sources in order and falls through to the
 * next when one is missing or unusable; HomeFolder supplies the base for the later ones.
 * ParseUserDir handles the file's text alone, so it needs no file system. No step checks that the
 * resulting folder exists.
 */
#include "platform/device/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace touchline::platform {

namespace {

constexpr std::string_view HomePrefix = "$HOME";
constexpr std::string_view PicturesKey = "XDG_PICTURES_DIR";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The text between the quotes with its backslash escapes undone; nothing when the quotes do not
// close the value.
std::optional<std::string> Unquote(std::string_view value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    char c = value[i];
    // A bare quote before the last one means the value closed early, as in "a"b", so the whole
    // value is refused.
    if (c == '"') return std::nullopt;
    if (c == '\\') {
      // A backslash right before the final quote escapes it, leaving the value unclosed: in "a\"
      // the size is 4 and the backslash is at 2, so 2 + 2 >= 4 refuses it.
      if (i + 2 >= value.size()) return std::nullopt;
      c = value[++i];
    }
    out.push_back(c);
  }
  return out;
}

// Without "." or ".." and without a trailing separator, so that two names of a folder compare.
std::filesystem::path Normal(const std::filesystem::path& folder) {
  std::filesystem::path normal = folder.lexically_normal();
  // lexically_normal keeps a trailing separator, which shows as an empty filename: /home/ann/
  // becomes /home/ann here. The root has no relative part and stays as it is.
  if (normal.has_relative_path() && normal.filename().empty()) normal = normal.parent_path();
  return normal;
}

bool IsUsable(const std::filesystem::path& folder, const std::filesystem::path& home) {
  // With an unknown home the caller passes an empty path, which no absolute folder equals.
  return folder.is_absolute() && Normal(folder) != Normal(home);
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<std::filesystem::path> ParseUserDir(std::string_view text, std::string_view key,
                                                  const std::filesystem::path& home) {
  std::optional<std::filesystem::path> found;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // The last line may lack a newline; without the npos test, end + 1 would wrap to 0 and the
    // same text would be read forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)) != key) continue;
    const auto value = Unquote(Trim(line.substr(equals + 1)));
    // A malformed assignment is skipped and leaves an earlier good one in `found`.
    if (!value) continue;
    std::filesystem::path folder;
    if (value->starts_with(HomePrefix) &&
        (value->size() == HomePrefix.size() || (*value)[HomePrefix.size()] == '/')) {
      // The slash after the prefix is dropped as well, because joining an absolute path would
      // discard `home`. "$HOME/Pics" gives substr(6), "Pics"; for a bare "$HOME" the min keeps the
      // offset at 5, the end of the string. "$HOMEX/a" never gets here.
      folder = home / value->substr(std::min(value->size(), HomePrefix.size() + 1));
    } else if (value->starts_with('/')) {
      folder = *value;
    } else {
      continue;
    }
    // As the shell reads the file, the last assignment wins.
    found = folder;
  }
  return found;
}

std::optional<std::filesystem::path> HomeFolder(const EnvironmentReader& environment) {
  if (const char* home = environment("HOME"); home != nullptr && home[0] == '/') {
    return std::filesystem::path(home);
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 &&
      result != nullptr && result->pw_dir != nullptr && result->pw_dir[0] == '/') {
    // pw_dir points into `buffer`, so it is copied into a path before the buffer goes away.
    return std::filesystem::path(result->pw_dir);
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> PicturesFolder(const EnvironmentReader& environment) {
  const auto home = HomeFolder(environment);
  if (const char* set = environment(PicturesKey.data()); set != nullptr) {
    const std::filesystem::path folder(set);
    if (IsUsable(folder, home.value_or(""))) return folder;
  }
  // Both the file's $HOME values and the default below are built on the home folder.
  if (!home) return std::nullopt;
  std::filesystem::path config = *home / ".config";
  if (const char* set = environment("XDG_CONFIG_HOME"); set != nullptr && set[0] == '/') {
    config = set;
  }
  if (const auto text = ReadText(config / "user-dirs.dirs")) {
    if (const auto folder = ParseUserDir(*text, PicturesKey, *home);
        folder && IsUsable(*folder, *home)) {
      return folder;
    }
  }
  return *home / "Pictures";
}

}  // namespace touchline::platform
