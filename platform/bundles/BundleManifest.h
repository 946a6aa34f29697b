#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/bundles/BundleHash.h"
#include "platform/json/JsonField.h"

namespace touchline::platform {

// The list of a platform folder's bundles with the content hash of each one's current
// version: `{"bundles": [{"name": "...", "hash": "<32 hex digits>"}, ...]}`.
class BundleManifest {
 public:
  struct Entry {
    std::string name;
    BundleHash hash;
  };

  // The manifest in `json`, or nullopt and why not: malformed JSON, an entry without a name,
  // a hash that is not 32 hex digits, a name listed twice.
  static std::optional<BundleManifest> Parse(std::string_view json, std::string* error);

  // The hash of the bundle `name`; nullopt when the manifest does not list it.
  std::optional<BundleHash> GetAssetBundleHash(std::string_view name) const;
  const std::vector<Entry>& Entries() const { return entries; }

 private:
  std::vector<Entry> entries;
};

}  // namespace touchline::platform
