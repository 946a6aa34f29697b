#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace touchline::platform {
class SaveStore;
}

namespace touchline {

// The picture cache in the save store, shared by every experience: one image entry per
// picture under the folder "headshots", named by the picture's full URL, and the raw string
// entry "crc" naming the version of what is cached. The folder keeps to a size cap. Experiences
// with different tags empty each other's pictures, which is intended: there is one cache.
class ImageCache {
 public:
  static constexpr const char* Folder = "headshots";
  static constexpr const char* VersionKey = "crc";

  // What the cached pictures may take together unless the settings say otherwise.
  static constexpr std::int64_t DefaultMaxBytes = std::int64_t{64} << 20;

  // "headshots/" + the URL exactly as configured.
  static std::string KeyFor(std::string_view url);

  // Saves a picture's encoded bytes under KeyFor(url), then drops the pictures used least
  // recently until the folder holds at most `maxBytes` (0: DefaultMaxBytes). False when the
  // picture did not reach the disk.
  static bool Save(platform::SaveStore& saves, std::string_view url,
                   std::span<const std::uint8_t> bytes, std::int64_t maxBytes);

  enum class Validation {
    Created,    // no tag was stored; it is now, and the pictures stay
    Updated,    // the tag changed: the pictures are gone and the new tag stored
    Unchanged,  // same tag: nothing happened
    Cleared,    // caching is off: the pictures are gone, the tag left as it was
  };
  // The decision taken when a configuration arrives, before any of its pictures is asked for.
  static Validation Validate(platform::SaveStore& saves, bool useCache, std::string_view tag);
};

}  // namespace touchline
