#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/BundleHash.h"

namespace touchline::platform {

// Bundle files on disk, one version per bundle name, named by the name and the content hash:
// the same bundle is found whichever base URL (and port) it was downloaded from. Nothing is
// trusted that was not checked: a stored file is hashed again on every load, read no further
// than the caller's limit, and a file that no longer matches its name is deleted. Files are
// written to a temporary name and renamed, so a cut-short write never looks like a cached
// bundle.
class BundleCache {
 public:
  // Bumped when the layout changes; older layouts are removed when the cache opens.
  static constexpr int FormatVersion = 2;

  static constexpr std::uintmax_t DefaultMaxBytes = std::uintmax_t{512} << 20;

  // Opens (and creates) the cache below `folder`, removing leftovers of interrupted writes and
  // the folders of older layouts. An unusable folder leaves the cache off, with the reason in
  // Problem(). Past `maxBytes` the versions used longest ago are deleted.
  explicit BundleCache(std::filesystem::path folder, std::uintmax_t maxBytes = DefaultMaxBytes);

  bool Usable() const { return problem.empty(); }
  const std::string& Problem() const { return problem; }
  const std::filesystem::path& Root() const { return root; }

  enum class Lookup {
    Missing,  // no such version stored
    Found,    // stored and intact; `bytes` holds it
    Evicted,  // stored but damaged or over the limit: deleted, to be downloaded again
  };
  struct LoadResult {
    Lookup lookup = Lookup::Missing;
    std::string bytes;
    std::string problem;  // why it was evicted
  };
  // A file larger than `maxBytes` is evicted without being read; one within it is hashed as
  // it is read.
  LoadResult Load(std::string_view name, const BundleHash& hash, std::uintmax_t maxBytes);
  bool Contains(std::string_view name, const BundleHash& hash) const;

  // Stores `bytes` (already checked against `hash`) as the bundle `name`, deletes every other
  // version of it and trims the cache to its size. False and why when the disk refuses; the
  // cache is then as it was.
  bool Store(std::string_view name, const BundleHash& hash, std::string_view bytes,
             std::string* error);
  // Deletes the stored version, if any.
  void Evict(std::string_view name, const BundleHash& hash);

  // Where a version of `name` lives (whether or not it is stored).
  std::filesystem::path EntryPath(std::string_view name, const BundleHash& hash) const;
  // The hashes of the versions stored for `name`.
  std::vector<BundleHash> StoredVersions(std::string_view name) const;

 private:
  std::filesystem::path NameFolder(std::string_view name) const;
  void RemoveOlderLayouts(const std::filesystem::path& folder) const;
  void Trim(const std::filesystem::path& keep);

  std::filesystem::path root;
  std::uintmax_t maxBytes;
  std::string problem;
};

}  // namespace touchline::platform
