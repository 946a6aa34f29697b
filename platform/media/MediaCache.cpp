/*
 * Keeps media files on disk under a digest of their URL and reports each fetch through a callback.
 * A request is refused, served from the folder or joined to a download under way; refusals and
 * hits are posted to the main thread, while a download ends in the HTTP callback, which writes the
 * file, trims the folder and tells the waiters. These paths meet in one delivery step, where the
 * set of live ids decides whose callback still runs. Posted work and HTTP callbacks hold a weak
 * pointer that expires with the cache, so they do nothing after it is gone.
 */
#include "platform/media/MediaCache.h"

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <system_error>

#include "platform/crypto/Digest.h"
#include "platform/media/MediaSettings.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/DurableFile.h"

namespace touchline::platform {

namespace {

constexpr const char* Extension = ".media";

bool Fetchable(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

MediaCache::MediaCache(Runtime& owner) : runtime(owner) {}

MediaCache::~MediaCache() {
  // Downloads still under way find the cache gone when they end; other systems may already be.
  *alive = false;
  // Only a temporary folder made here is deleted; a configured one keeps its files for later runs.
  if (ownsFolder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

// The folder is settled on first use and then kept, so later changes to the setting have no
// effect. If no temporary folder can be made, the path stays empty and the next call tries again.
const std::filesystem::path& MediaCache::Folder() {
  if (!folder.empty()) return folder;
  const std::filesystem::path& wanted = runtime.GetContext().Get<MediaSettings>().cacheFolder;
  std::error_code error;
  if (!wanted.empty()) {
    std::filesystem::create_directories(wanted, error);
    if (error)
      runtime.GetLog().Error("[MediaCache] cannot make " + wanted.string() + ": " +
                             error.message());
    folder = wanted;
    return folder;
  }
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "touchline-media-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so the pattern then holds the real folder name.
  if (::mkdtemp(pattern.data()) != nullptr) {
    folder = pattern;
    ownsFolder = true;
  } else {
    runtime.GetLog().Error("[MediaCache] no temporary folder for media");
  }
  return folder;
}

std::filesystem::path MediaCache::FileFor(const std::string& url) {
  // A digest of the URL: no part of it reaches the file system as a path.
  return Folder() / (Sha256Hex(url) + Extension);
}

MediaCache::FetchId MediaCache::Fetch(const std::string& url, Done done) {
  const FetchId id = ++lastId;
  live.insert(id);
  if (!Fetchable(url)) {
    Later([this, id, done = std::move(done), url] {
      Deliver({Waiter{id, done}}, nullptr, "not an http or https URL: '" + url + "'");
    });
    return id;
  }
  std::filesystem::path file = FileFor(url);
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) {
    // A hit counts as use, which moves the file to the back of the queue for trimming.
    MarkUsed(file);
    Later([this, id, done = std::move(done), file] { Deliver({Waiter{id, done}}, &file, ""); });
    return id;
  }
  // Two fetches of one URL, ids 1 and 2, share an entry: the first sends the request, the second
  // only adds its waiter.
  auto [found, isNew] = inFlight.try_emplace(url);
  found->second.waiters.push_back({id, std::move(done)});
  if (isNew) {
    std::weak_ptr<bool> watch = alive;
    found->second.transfer =
        runtime.GetSystem<HttpClient>().Send(url, {}, [this, watch, url](HttpResponse response) {
          if (!watch.expired()) Arrived(url, std::move(response));
        });
  }
  return id;
}

// The download itself goes on and still fills the cache; delivery skips the missing id.
void MediaCache::Cancel(FetchId id) {
  live.erase(id);
}

void MediaCache::Forget(const std::string& url) {
  std::error_code ignored;
  std::filesystem::remove(FileFor(url), ignored);
}

void MediaCache::Later(std::function<void()> work) {
  std::weak_ptr<bool> watch = alive;
  runtime.GetMainThread()->Post([watch, work = std::move(work)] {
    if (!watch.expired()) work();
  });
}

void MediaCache::Arrived(const std::string& url, HttpResponse response) {
  auto found = inFlight.find(url);
  if (found == inFlight.end()) return;
  // The entry goes before any callback runs, so a callback that fetches the same URL again cannot
  // join a finished download.
  std::vector<Waiter> waiters = std::move(found->second.waiters);
  inFlight.erase(found);
  if (!response.Succeeded()) {
    std::string why = response.result == HttpResult::ProtocolError
                          ? "HTTP " + std::to_string(response.status)
                          : std::string(HttpResultName(response.result));
    if (!response.error.empty()) why += ": " + response.error;
    Deliver(std::move(waiters), nullptr, why + " (" + url + ")");
    return;
  }
  const std::filesystem::path file = FileFor(url);
  // Whole or not at all: a reader never sees half a file.
  std::string error;
  if (!WriteFileDurably(file, response.body, 0600, WhenPresent::Replace, &error)) {
    Deliver(std::move(waiters), nullptr, "cannot write the media cache: " + error);
    return;
  }
  MarkUsed(file);
  Trim(file);
  Deliver(std::move(waiters), &file, "");
}

void MediaCache::MarkUsed(const std::filesystem::path& file) {
  // Set from the clock in full: the file system's own stamps are coarser than a burst of
  // fetches.
  std::error_code ignored;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ignored);
}

void MediaCache::Trim(const std::filesystem::path& keep) {
  const std::uintmax_t most = runtime.GetContext().Get<MediaSettings>().maxCacheBytes;
  struct Entry {
    std::filesystem::file_time_type used;
    std::filesystem::path file;
    std::uintmax_t bytes;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(Folder(), error)) {
    // Other files in a configured folder are neither counted nor removed.
    if (item.path().extension() != Extension || !item.is_regular_file(error)) continue;
    const std::uintmax_t bytes = item.file_size(error);
    if (error) continue;
    total += bytes;
    entries.push_back({item.last_write_time(error), item.path(), bytes});
  }
  if (total <= most) return;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.used < b.used; });
  // With a cap of 100 and files of 50, 40 and 30 bytes, oldest first, removing the 50 leaves 70
  // and the loop stops.
  for (const Entry& entry : entries) {
    if (total <= most) break;
    // The file just fetched stays, however large: it is about to be played.
    if (entry.file == keep) continue;
    if (std::filesystem::remove(entry.file, error)) total -= entry.bytes;
  }
}

void MediaCache::Deliver(std::vector<Waiter> waiters, const std::filesystem::path* file,
                         const std::string& error) {
  for (Waiter& waiter : waiters) {
    // Erasing the id first lets each callback run at most once, and lets one callback cancel a
    // later waiter in the same batch.
    if (live.erase(waiter.id) == 0 || !waiter.done) continue;
    waiter.done(file, error);
  }
}

}  // namespace touchline::platform
