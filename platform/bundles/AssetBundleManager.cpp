/*
 * Fetches the manifest and the bundles over HTTP and answers callers with request objects that are
 * filled in later. Initialize and LoadBundle register a request through Track, start a coroutine
 * and return the request; the coroutine ends it by setting done, with an error or a result.
 * FetchBundle asks the cache first and downloads only when no intact copy is there; a download is
 * hashed, unpacked and stored before Complete publishes it. Pending requests are held weakly, so
 * the list keeps none alive, yet OnDestroy can still end the open ones.
 */
#include "platform/bundles/AssetBundleManager.h"

#include <algorithm>

#include "platform/bundles/BundleSettings.h"
#include "platform/host/HostConnection.h"
#include "platform/json/StateWriter.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {

const std::string Prefix = "[AssetBundleManager] ";

// The file name of the URL: what a bundle is called.
std::string BundleNameOf(std::string_view url) {
  // The query goes first because it may hold slashes of its own: "a/ui.zip?v=1/2" becomes
  // "a/ui.zip" and then "ui.zip". A URL that ends in a slash gives an empty name.
  const std::size_t query = url.find_first_of("?#");
  if (query != std::string_view::npos) url = url.substr(0, query);
  const std::size_t slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

}  // namespace

AssetBundleManager& AssetBundleManager::Obtain(Runtime& runtime) {
  if (AssetBundleManager* existing = Instance(runtime)) return *existing;
  Object& object = runtime.CreateObject(ObjectName);
  runtime.DontDestroyOnLoad(object);
  return object.AddComponent<AssetBundleManager>();
}

void AssetBundleManager::Awake() {
  const BundleSettings& settings = GetRuntime().GetContext().Get<BundleSettings>();
  // The optional is filled even when the folder cannot be used, since the constructor records a
  // problem instead of failing. Code that uses the cache therefore tests both the optional and
  // Usable().
  cache.emplace(settings.cacheFolder, settings.maxCacheBytes);
  if (!cache->Usable()) {
    GetLog().Warning(Prefix + cache->Problem() + "; bundles are downloaded every time");
  }
}

void AssetBundleManager::OnDestroy() {
  // The error is written before done, as in Fail, so whoever sees done set finds the reason in
  // place. Requests that already ended keep their result.
  for (const std::weak_ptr<BundleRequest>& each : pending) {
    if (auto request = each.lock(); request && !request->done) {
      request->error = "the bundle manager was removed";
      request->done = true;
    }
  }
  pending.clear();
}

std::string AssetBundleManager::PlatformFolder() const {
  // Without a bridge the platform counts as the desktop.
  const auto& bridge = GetRuntime().GetContext().Get<HostConnection>().bridge;
  return bridge && bridge->IsPhonePlatform() ? "Android" : "Linux";
}

std::string AssetBundleManager::ManifestURL() const {
  const std::string platform = PlatformFolder();
  // On the desktop a base of "B/" gives "B/Linux/Linux.manifest.json", while "B" gives
  // "BLinux/Linux.manifest.json".
  return baseURL + platform + "/" + platform + ".manifest.json";
}

std::shared_ptr<BundleRequest> AssetBundleManager::Track() {
  // Sweeping at each new request keeps the list from growing with requests that have ended or that
  // nobody holds any more.
  std::erase_if(pending, [](const std::weak_ptr<BundleRequest>& each) {
    auto request = each.lock();
    return !request || request->done;
  });
  auto request = std::make_shared<BundleRequest>();
  pending.push_back(request);
  return request;
}

void AssetBundleManager::Fail(BundleRequest& request, std::string error) {
  // The log line comes first because the next line moves the text away.
  GetLog().Error(Prefix + error);
  request.error = std::move(error);
  request.done = true;
}

std::shared_ptr<const BundleRequest> AssetBundleManager::Initialize() {
  // The old manifest is dropped before the fetch starts, so Manifest() gives nullptr during the
  // download and stays so after a failure.
  manifest.reset();
  std::shared_ptr<BundleRequest> request = Track();
  if (baseURL.empty()) {
    Fail(*request, "no base URL for the bundles");
  } else {
    StartTask(FetchManifest(request, ManifestURL()));
  }
  return request;
}

// The parameters are taken by value so that the coroutine owns them across co_await; references
// could dangle by the time it resumes.
Task AssetBundleManager::FetchManifest(std::shared_ptr<BundleRequest> request, std::string url) {
  HttpResponse response = co_await GetRuntime().GetSystem<HttpClient>().Get(url);
  if (!response.Succeeded()) {
    Fail(*request, "cannot download the manifest " + url + ": " + response.error);
    co_return;
  }
  std::string error;
  std::optional<BundleManifest> parsed = BundleManifest::Parse(response.body, &error);
  if (!parsed) {
    Fail(*request, url + ": " + error);
    co_return;
  }
  // The manifest is in place before done is set, so a caller that sees a request end without an
  // error can read it.
  manifest = std::move(parsed);
  GetLog().Info(Prefix + "manifest " + url + " lists " +
                std::to_string(manifest->Entries().size()) + " bundles");
  request->done = true;
}

std::shared_ptr<const BundleRequest> AssetBundleManager::LoadBundle(std::string url,
                                                                    BundleHash hash) {
  // Calls are not merged: two loads of one URL get a request and a task each, and the one that
  // completes last stays in the loaded list.
  std::shared_ptr<BundleRequest> request = Track();
  StartTask(FetchBundle(request, std::move(url), hash));
  return request;
}

Task AssetBundleManager::FetchBundle(std::shared_ptr<BundleRequest> request, std::string url,
                                     BundleHash hash) {
  // A copy, so one load keeps the same limits before and after the download.
  const BundleLimits limits = GetRuntime().GetContext().Get<BundleSettings>().limits;
  // A bundle is its name and its hash: a copy downloaded from another base URL (another port
  // of the same server, another host) is the same bundle.
  const std::string name = BundleNameOf(url);
  std::string error;
  if (cache && cache->Usable()) {
    BundleCache::LoadResult cached = cache->Load(name, hash, limits.maxArchiveBytes);
    if (cached.lookup == BundleCache::Lookup::Found) {
      // Bytes that match their hash can still be refused here, for instance when the limits were
      // wider at the time the copy was stored.
      std::optional<BundleFiles> files = ReadBundleArchive(cached.bytes, limits, &error);
      if (files) {
        Complete(*request, std::move(url), hash, std::move(*files), true);
      } else {
        // The same hash would download the same bytes, so there is nothing to fetch again.
        cache->Evict(name, hash);
        Fail(*request, "the bundle " + url + " was refused: " + error);
      }
      co_return;
    }
    if (cached.lookup == BundleCache::Lookup::Evicted) {
      GetLog().Warning(Prefix + "the cached copy of " + name + " " + hash.ToHex() +
                       " was removed (" + cached.problem + ") and is downloaded again");
    }
  }

  HttpResponse response = co_await GetRuntime().GetSystem<HttpClient>().Get(url);
  if (!response.Succeeded()) {
    Fail(*request, "cannot download " + url + ": " + response.error);
    co_return;
  }
  // The hash is compared before unpacking, so the archive reader is only given bytes of the
  // version asked for.
  if (BundleHash::Of(response.body) != hash) {
    Fail(*request, "the download of " + url + " does not match its content hash " + hash.ToHex());
    co_return;
  }
  std::optional<BundleFiles> files = ReadBundleArchive(response.body, limits, &error);
  if (!files) {
    Fail(*request, "the bundle " + url + " was refused: " + error);
    co_return;
  }
  // Storing comes after unpacking, so a refused archive never enters the cache. A failed store
  // only warns, because the files are already in memory.
  if (cache && cache->Usable() && !cache->Store(name, hash, response.body, &error)) {
    GetLog().Warning(Prefix + "the bundle " + url + " is not cached: " + error);
  }
  Complete(*request, std::move(url), hash, std::move(*files), false);
}

void AssetBundleManager::Complete(BundleRequest& request, std::string url, BundleHash hash,
                                  BundleFiles files, bool fromCache) {
  auto bundle = std::make_shared<AssetBundle>(BundleNameOf(url), hash, std::move(files));
  GetLog().Info(Prefix + "loaded " + bundle->name + " " + hash.ToHex() +
                (fromCache ? " from the cache" : " from " + url));
  // The list keeps one entry per URL, the latest. A replaced bundle lives on for as long as
  // someone else holds it.
  std::erase_if(loaded, [&](const LoadedBundle& each) { return each.url == url; });
  loaded.push_back({std::move(url), bundle, fromCache});
  request.bundle = std::move(bundle);
  request.fromCache = fromCache;
  request.done = true;
}

void AssetBundleManager::WriteState(StateWriter& writer) const {
  writer.Field("baseURL", baseURL);
  writer.Field("platform", PlatformFolder());
  if (manifest) {
    writer.BeginArray("manifest");
    for (const BundleManifest::Entry& entry : manifest->Entries()) {
      writer.BeginElementObject();
      writer.Field("name", entry.name);
      writer.Field("hash", entry.hash.ToHex());
      writer.End();
    }
    writer.End();
  } else {
    // Null tells a manifest that has not loaded from one that lists no bundles, which is an empty
    // array.
    writer.NullField("manifest");
  }
  if (cache) {
    writer.BeginObject("cache");
    writer.Field("folder", cache->Root().string());
    writer.Field("usable", cache->Usable());
    writer.End();
  }
  writer.BeginArray("loaded");
  for (const LoadedBundle& each : loaded) {
    writer.BeginElementObject();
    writer.Field("name", each.bundle->name);
    writer.Field("url", each.url);
    writer.Field("hash", each.bundle->Hash().ToHex());
    writer.Field("fromCache", each.fromCache);
    writer.BeginArray("files");
    for (const std::string& path : each.bundle->FilePaths()) writer.Element(path);
    // This ends the array of files; the next call ends the bundle's object.
    writer.End();
    writer.End();
  }
  writer.End();
}

}  // namespace touchline::platform
