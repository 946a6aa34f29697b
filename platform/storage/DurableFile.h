#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace touchline::platform {

// What becomes of a file of the same name already there.
enum class WhenPresent { Replace, Keep };

// Gives `file` the content `bytes` whole or not at all: written under a hidden temporary name
// beside it and flushed to disk, then renamed over it (Replace) or linked to its name only
// while that is free (Keep), and the folder flushed too. A reader never sees half a file and a
// full disk leaves no empty one. On failure nothing of the attempt is left, a file already
// there stays as it was, and `error` says why; with Keep, a file already there is a failure.
// The folder must exist.
bool WriteFileDurably(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                      mode_t mode, WhenPresent present, std::string* error);
bool WriteFileDurably(const std::filesystem::path& file, std::string_view text, mode_t mode,
                      WhenPresent present, std::string* error);

// Whether WriteFileDurably could replace or create `file`, found without creating anything.
bool CanWriteFile(const std::filesystem::path& file);

}  // namespace touchline::platform
