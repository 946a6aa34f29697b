#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/net/HttpResponse.h"
#include "platform/runtime/RuntimeSystem.h"

namespace touchline::platform {

class Runtime;

// Brings media files (videos, sounds) from the network into the cache folder through the run's
// HTTP client (certificates verified), so that decoders only ever read local files and never
// use a network of their own. A URL is fetched once; callers asking meanwhile wait for the same
// download, and later callers get the cached file. The folder keeps to MediaSettings'
// maxCacheBytes: after each download the least recently used files go.
class MediaCache final : public RuntimeSystem {
 public:
  using FetchId = std::uint64_t;
  // With the file on success, or null and the reason.
  using Done = std::function<void(const std::filesystem::path* file, const std::string& error)>;

  explicit MediaCache(Runtime& runtime);
  ~MediaCache() override;
  MediaCache(const MediaCache&) = delete;
  MediaCache& operator=(const MediaCache&) = delete;

  // `done` runs on the main loop in a later phase or frame, never inside Fetch. Only http and
  // https URLs are fetched.
  FetchId Fetch(const std::string& url, Done done);
  // Its `done` never runs.
  void Cancel(FetchId id);
  // Deletes the cached file of `url` (one that turned out not to decode), so that the next
  // fetch downloads it again.
  void Forget(const std::string& url);

  // Where `url`'s file is, or would be, kept.
  std::filesystem::path FileFor(const std::string& url);
  const std::filesystem::path& Folder();

 private:
  struct Waiter {
    FetchId id;
    Done done;
  };
  struct Download {
    HttpTransferId transfer = 0;
    std::vector<Waiter> waiters;
  };

  void Arrived(const std::string& url, HttpResponse response);
  // A file's time of last use is its modification time.
  static void MarkUsed(const std::filesystem::path& file);
  // Removes the least recently used files (never `keep`) until the folder is within its cap.
  void Trim(const std::filesystem::path& keep);
  void Deliver(std::vector<Waiter> waiters, const std::filesystem::path* file,
               const std::string& error);
  void Later(std::function<void()> work);

  Runtime& runtime;
  std::filesystem::path folder;
  bool ownsFolder = false;
  std::map<std::string, Download> inFlight;
  FetchId lastId = 0;
  // Fetches whose `done` has yet to run.
  std::set<FetchId> live;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace touchline::platform
