#pragma once

#include <filesystem>

namespace touchline::platform {

// Where media files are kept once fetched; set by the host program in the run's process
// context. Empty: a temporary folder of the run, removed at its end.
struct MediaSettings {
  std::filesystem::path cacheFolder;
};

}  // namespace touchline::platform
