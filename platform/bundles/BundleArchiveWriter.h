#pragma once

#include <optional>
#include <string>
#include <vector>

namespace touchline::platform {

enum class BundleArchiveFormat { Tar, Zip };

// One entry to write: a file with its content, or a link to `content` (for peers and tests
// that need an archive a reader must refuse). The path is written exactly as given.
struct BundleArchiveEntry {
  enum class Kind { File, Directory, SymbolicLink, HardLink };
  std::string path;
  std::string content;
  Kind kind = Kind::File;
};

// The archive of `entries`, in order; nullopt and why when the library refuses one.
std::optional<std::string> WriteBundleArchive(const std::vector<BundleArchiveEntry>& entries,
                                              BundleArchiveFormat format, std::string* error);

}  // namespace touchline::platform
