#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace touchline::platform {

// How much a bundle archive may hold. Bundles come from the network, so every size is capped
// before anything is allocated for it.
struct BundleLimits {
  std::size_t maxEntries = 1024;
  std::size_t maxEntryBytes = 32 * 1024 * 1024;
  std::size_t maxTotalBytes = 128 * 1024 * 1024;
  std::size_t maxPathLength = 512;
  // The archive file itself: the largest content with a tar's header and padding per entry.
  std::size_t maxArchiveBytes = 130 * 1024 * 1024;
};

// A bundle's files by path: relative, '/'-separated, lower case, without "." parts.
using BundleFiles = std::map<std::string, std::string, std::less<>>;

// The files of a tar (plain or gzip-compressed) or zip archive in memory. Refused as a whole,
// with the reason in `error`: anything that is not such an archive, entries that are links,
// devices or pipes, paths that are absolute or climb out with "..", a path given twice, and
// anything over the limits (an archive over maxArchiveBytes before it is looked at).
std::optional<BundleFiles> ReadBundleArchive(std::string_view archive, const BundleLimits& limits,
                                             std::string* error);

// The path as a bundle stores it ("./Assets//a.png" is "assets/a.png"), or nullopt for one
// that must not be accepted: empty, absolute, with a drive letter or a backslash, with "..".
std::optional<std::string> NormalizeBundlePath(std::string_view path);

}  // namespace touchline::platform
