#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace touchline::platform {

// Reads a variable of the environment; null when unset.
using EnvironmentReader = std::function<const char*(const char*)>;

// The value of `key` ("XDG_PICTURES_DIR") in the text of a user-dirs.dirs file: a line
// KEY="$HOME/path" or KEY="/absolute/path", with shell escapes in the quotes. Lines of any other
// shape, relative paths and unknown variables are not taken. Nothing when the key is absent.
std::optional<std::filesystem::path> ParseUserDir(std::string_view text, std::string_view key,
                                                  const std::filesystem::path& home);

// The user's home folder: $HOME, else the password database's entry.
std::optional<std::filesystem::path> HomeFolder(const EnvironmentReader& environment);

// The desktop's pictures folder: an absolute $XDG_PICTURES_DIR, else the user's
// user-dirs.dirs ($XDG_CONFIG_HOME, or ~/.config), else ~/Pictures. A folder that names the
// home itself (how the file switches a folder off) counts as not set.
std::optional<std::filesystem::path> PicturesFolder(const EnvironmentReader& environment);

}  // namespace touchline::platform
