#pragma once

#include <cstdint>
#include <filesystem>

namespace touchline::platform {

// Where media files are kept once fetched and how much they may take there; set by the host
// program in the run's process context.
struct MediaSettings {
  static constexpr std::uintmax_t DefaultCacheBytes = std::uintmax_t{256} << 20;

  // Empty: a temporary folder of the run, removed at its end.
  std::filesystem::path cacheFolder;
  // Beyond this the least recently used files go.
  std::uintmax_t maxCacheBytes = DefaultCacheBytes;
};

}  // namespace touchline::platform
