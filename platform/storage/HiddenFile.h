#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace touchline::platform {

// Writes `bytes` whole into a new file with a hidden temporary name in `folder` (which must
// exist) and flushes it to disk, so that the caller can give it its real name (rename, link)
// only once it is complete. The path, or nothing with the reason; nothing is left behind then.
std::optional<std::filesystem::path> WriteHiddenFile(const std::filesystem::path& folder,
                                                     std::string_view stem,
                                                     std::span<const std::uint8_t> bytes,
                                                     mode_t mode, std::string* error);

}  // namespace touchline::platform
