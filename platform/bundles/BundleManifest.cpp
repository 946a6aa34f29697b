/*
 * Reads a bundle manifest in two stages: the JSON parser fills plain records, then each record is
 * checked and turned into an entry with a decoded hash. The first bad record ends the parse with a
 * reason and no manifest, so a caller never sees a partial list.
 */
#include "platform/bundles/BundleManifest.h"

#include "platform/json/JsonParser.h"

namespace touchline::platform {

namespace {

struct ManifestEntryRecord {
  std::string name;
  std::string hash;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"name", &ManifestEntryRecord::name},
                      JsonField{"hash", &ManifestEntryRecord::hash}};
  }
};

struct ManifestRecord {
  std::vector<ManifestEntryRecord> bundles;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"bundles", &ManifestRecord::bundles}};
  }
};

constexpr std::size_t MaxManifestBytes = 1024 * 1024;

}  // namespace

std::optional<BundleManifest> BundleManifest::Parse(std::string_view json, std::string* error) {
  std::string ignored;
  // A caller may pass null when it does not want the reason; the writes below then go to a local
  // string.
  if (error == nullptr) error = &ignored;
  const JsonResult<ManifestRecord> parsed = ParseJson<ManifestRecord>(json, MaxManifestBytes);
  if (!parsed.Ok()) {
    *error = parsed.Status == JsonStatus::Malformed
                 ? "the manifest is not JSON: " + parsed.Error
                 : std::string("the manifest is not a JSON object");
    return std::nullopt;
  }
  BundleManifest manifest;
  for (const ManifestEntryRecord& record : parsed.Value.bundles) {
    if (record.name.empty()) {
      *error = "the manifest lists a bundle without a name";
      return std::nullopt;
    }
    const std::optional<BundleHash> hash = BundleHash::FromHex(record.hash);
    if (!hash) {
      *error = "the manifest's hash of " + record.name + " is not 32 hex digits";
      return std::nullopt;
    }
    // Looks only at the entries accepted so far, so the second of two equal names is the one
    // reported. Each lookup is a linear scan, which makes parsing quadratic in the number of
    // bundles.
    if (manifest.GetAssetBundleHash(record.name)) {
      *error = "the manifest lists " + record.name + " twice";
      return std::nullopt;
    }
    manifest.entries.push_back({record.name, *hash});
  }
  return manifest;
}

std::optional<BundleHash> BundleManifest::GetAssetBundleHash(std::string_view name) const {
  for (const Entry& entry : entries) {
    if (entry.name == name) return entry.hash;
  }
  return std::nullopt;
}

}  // namespace touchline::platform
