#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleCache.h"

namespace touchline::platform {

// Where the run keeps downloaded bundles and how large a bundle may be; kept in the runtime's
// process context and set by the host program. Without a folder bundles are not cached.
struct BundleSettings {
  std::filesystem::path cacheFolder;
  std::uintmax_t maxCacheBytes = BundleCache::DefaultMaxBytes;
  BundleLimits limits;
};

}  // namespace touchline::platform
