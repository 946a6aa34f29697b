#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleHash.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/bundles/BundleRequest.h"
#include "platform/runtime/SingletonComponent.h"

namespace touchline::platform {

// The run's asset bundles: the manifest of the platform's folder below a base URL, and bundles
// loaded by URL and content hash through the versioned cache. It lives on an object of its own
// that survives scene loads; destroying that object ends its requests with an error.
//
// Below the base URL each platform has a folder ("Android" on the phone, "Linux" on the
// desktop) holding "<Platform>.manifest.json" and the bundle files.
class AssetBundleManager : public SingletonComponent<AssetBundleManager> {
 public:
  static constexpr const char* ObjectName = "AssetBundleManager";

  // The run's manager; made, with its object, when there is none.
  static AssetBundleManager& Obtain(Runtime& runtime);

  std::string_view TypeName() const override { return "AssetBundleManager"; }
  void WriteState(StateWriter& writer) const override;

  std::string PlatformFolder() const;
  // Taken as given: the platform folder's name follows it directly.
  void SetBaseDownloadingURL(std::string url) { baseURL = std::move(url); }
  const std::string& BaseDownloadingURL() const { return baseURL; }
  std::string ManifestURL() const;

  // Fetches and reads the platform's manifest, in place of the one held.
  std::shared_ptr<const BundleRequest> Initialize();
  // nullptr until a manifest has loaded.
  const BundleManifest* Manifest() const { return manifest ? &*manifest : nullptr; }

  // Whether the cache has been opened (usable or not: without it bundles are downloaded
  // every time).
  bool CacheReady() const { return cache.has_value(); }
  const BundleCache* Cache() const { return cache ? &*cache : nullptr; }

  // The bundle at `url` in the version `hash`: from the cache when it holds that version of
  // the bundle's name (the URL's file name) intact, whatever URL it came from, otherwise
  // downloaded, checked against `hash`, read and then cached. A download that does not match
  // `hash`, or an archive that is refused, ends the request with an error and caches nothing.
  std::shared_ptr<const BundleRequest> LoadBundle(std::string url, BundleHash hash);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct LoadedBundle {
    std::string url;
    std::shared_ptr<AssetBundle> bundle;
    bool fromCache;
  };

  Task FetchManifest(std::shared_ptr<BundleRequest> request, std::string url);
  Task FetchBundle(std::shared_ptr<BundleRequest> request, std::string url, BundleHash hash);
  std::shared_ptr<BundleRequest> Track();
  void Fail(BundleRequest& request, std::string error);
  void Complete(BundleRequest& request, std::string url, BundleHash hash, BundleFiles files,
                bool fromCache);

  std::string baseURL;
  std::optional<BundleManifest> manifest;
  std::optional<BundleCache> cache;
  std::vector<std::weak_ptr<BundleRequest>> pending;
  std::vector<LoadedBundle> loaded;
};

}  // namespace touchline::platform
