#include "module/common/ImageCache.h"

#include "platform/storage/SaveStore.h"

namespace touchline {

std::string ImageCache::KeyFor(std::string_view url) {
  std::string key(Folder);
  key += '/';
  key += url;
  return key;
}

bool ImageCache::Save(platform::SaveStore& saves, std::string_view url,
                      std::span<const std::uint8_t> bytes, std::int64_t maxBytes) {
  if (!saves.SaveBytes(KeyFor(url), bytes)) return false;
  saves.TrimFolder(Folder, static_cast<std::uint64_t>(maxBytes > 0 ? maxBytes : DefaultMaxBytes));
  return true;
}

ImageCache::Validation ImageCache::Validate(platform::SaveStore& saves, bool useCache,
                                            std::string_view tag) {
  if (!useCache) {
    if (saves.DirectoryExists(Folder)) saves.DeleteDirectory(Folder);
    return Validation::Cleared;
  }
  if (!saves.Exists(VersionKey)) {
    saves.SaveString(VersionKey, tag);
    return Validation::Created;
  }
  if (saves.LoadString(VersionKey) == tag) return Validation::Unchanged;
  // Pictures first: were the run to end in between, the old tag would still be stored and the
  // next start would empty the folder again, rather than trust stale pictures under a new tag.
  if (!saves.DirectoryExists(Folder) || saves.DeleteDirectory(Folder))
    saves.SaveString(VersionKey, tag);
  return Validation::Updated;
}

}  // namespace touchline
