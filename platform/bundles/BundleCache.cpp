/*
 * Keeps bundle archives on disk, one file per version, in a folder per bundle name, and looks them
 * up in the file system itself. Store writes a partial file, flushes it and renames it into place,
 * then removes the name's other versions and lets Trim bring the whole cache down to its size.
 * Load hashes the content again and evicts a file that does not match. A hit renews the file's
 * time, which is the order Trim removes by.
 */
#include "platform/bundles/BundleCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "platform/crypto/Digest.h"

namespace touchline::platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* EntryExtension = ".bundle";
// The marker follows the extension: "x.bundle.partial-7" has the extension ".partial-7", so scans
// for ".bundle" files pass it over.
constexpr const char* PartialMarker = ".partial-";

// Reads errno, so it must run right after the failed call and before a close that could overwrite
// it.
std::string SystemError(std::string_view what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool IsPartial(const fs::path& file) {
  return file.filename().string().find(PartialMarker) != std::string::npos;
}

// The file's bytes and their hash, read a piece at a time and never past `maxBytes` (a file
// may grow while it is read); nullopt when it cannot be read or holds more.
struct ReadBack {
  std::string bytes;
  std::optional<BundleHash> hash;
};
// `size` only sets how much is reserved up front; `maxBytes` is the bound that is enforced.
std::optional<ReadBack> ReadHashed(const fs::path& file, std::uintmax_t size,
                                   std::uintmax_t maxBytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  ReadBack read;
  read.bytes.reserve(static_cast<std::size_t>(size));
  BundleHasher hasher;
  std::vector<char> piece(std::size_t{1} << 16);
  while (in) {
    // The last read comes up short and sets the end state, but its bytes are still used before the
    // loop ends. A file of 100000 bytes arrives as 65536 and 34464.
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (read.bytes.size() + got > maxBytes) return std::nullopt;
    hasher.Update({piece.data(), got});
    read.bytes.append(piece.data(), got);
  }
  // Reaching the end also stops the loop, so only bad() tells a read error from a complete file.
  if (in.bad()) return std::nullopt;
  read.hash = hasher.Finish();
  return read;
}

// Writes all of `bytes` and flushes them to the disk before the caller renames the file.
bool WriteDurably(const fs::path& file, std::string_view bytes, std::string* error) {
  // O_EXCL fails on a name that exists, so two writers never share one partial file.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = SystemError("cannot create", file);
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    // One call may take only part of the bytes, so the loop goes on from `written`. An interrupted
    // call is repeated; a result of zero counts as a failure, or the loop might never end.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = SystemError("cannot write", file);
      ::close(fd);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  // Without the flush, a crash after the rename could leave the final name on incomplete content.
  if (::fsync(fd) != 0) {
    *error = SystemError("cannot flush", file);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    *error = SystemError("cannot close", file);
    return false;
  }
  return true;
}

// Flushes the folder so that the rename itself survives a crash. Failures are ignored: a lost
// entry only costs another download.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string RandomSuffix() {
  // One generator per thread needs no lock and is seeded once, on first use.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  return std::to_string(generator());
}

}  // namespace

// File system trouble ends up in `problem` rather than in an exception. An empty folder leaves the
// root empty instead of turning it into a path relative to the working directory.
BundleCache::BundleCache(fs::path folder, std::uintmax_t maxSize)
    : root(folder.empty() ? fs::path() : folder / ("v" + std::to_string(FormatVersion))),
      maxBytes(maxSize) {
  if (folder.empty()) {
    problem = "no data folder for the bundle cache";
    return;
  }
  std::error_code failure;
  fs::create_directories(root, failure);
  if (failure || !fs::is_directory(root, failure)) {
    problem = "cannot create the bundle cache " + root.string() +
              (failure ? ": " + failure.message() : "");
    return;
  }
  RemoveOlderLayouts(folder);
  // Partial files found here come from writes that never reached their rename. Trim does not count
  // them, so they would take up space unnoticed.
  for (fs::recursive_directory_iterator it(root, failure), end; !failure && it != end;
       it.increment(failure)) {
    if (it->is_regular_file(failure) && IsPartial(it->path())) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

// The first layout kept a copy per URL, and so one per run of a server on a new port; nothing
// reads those copies any more.
void BundleCache::RemoveOlderLayouts(const fs::path& folder) const {
  std::error_code failure;
  for (fs::directory_iterator it(folder, failure), end; !failure && it != end;
       it.increment(failure)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 2 || name[0] != 'v') continue;
    const char* stop = name.data() + name.size();
    int version = 0;
    // The digits must run to the end of the name. If FormatVersion were 3, "v2" would be removed,
    // while "v3", "v2x" and "data" would stay.
    const auto [last, parsed] = std::from_chars(name.data() + 1, stop, version);
    if (parsed != std::errc() || last != stop || version >= FormatVersion) continue;
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

// 32 hex digits are 128 bits of the digest, enough to keep names apart in practice. Reading,
// storing and evicting all find the folder through this method, so they agree on it.
fs::path BundleCache::NameFolder(std::string_view name) const {
  // A name comes from a URL and may hold characters no file name may; a digest names it
  // safely.
  return root / Sha256Hex(name).substr(0, 32);
}

// StoredVersions reads the hash back from this file name, so the two must change together.
fs::path BundleCache::EntryPath(std::string_view name, const BundleHash& hash) const {
  return NameFolder(name) / (hash.ToHex() + EntryExtension);
}

bool BundleCache::Contains(std::string_view name, const BundleHash& hash) const {
  std::error_code ignored;
  return Usable() && fs::is_regular_file(EntryPath(name, hash), ignored);
}

// Each failed check only sets `problem` and falls through to the one eviction at the end; a match
// is the only branch that returns before it.
BundleCache::LoadResult BundleCache::Load(std::string_view name, const BundleHash& hash,
                                          std::uintmax_t limit) {
  LoadResult result;
  if (!Contains(name, hash)) return result;
  const fs::path entry = EntryPath(name, hash);
  std::error_code failure;
  const std::uintmax_t size = fs::file_size(entry, failure);
  if (failure) {
    result.problem = "it cannot be read: " + failure.message();
  } else if (size > limit) {
    // Whatever put it there, no bundle of that size is ever stored: it is not read at all.
    result.problem =
        "it holds " + std::to_string(size) + " bytes, over the limit of " + std::to_string(limit);
  } else if (std::optional<ReadBack> read = ReadHashed(entry, size, limit); !read) {
    // This also covers a file that grew past the limit after its size was taken.
    result.problem = "it cannot be read whole within " + std::to_string(limit) + " bytes";
  } else if (read->hash != hash) {
    result.problem = "it no longer matches its hash";
  } else {
    // The file's time tells how recently the version was used, for trimming.
    fs::last_write_time(entry, fs::file_time_type::clock::now(), failure);
    result.lookup = Lookup::Found;
    result.bytes = std::move(read->bytes);
    return result;
  }
  Evict(name, hash);
  result.lookup = Lookup::Evicted;
  return result;
}

// Errors are ignored: a file that could not be removed is checked again by the next Load.
void BundleCache::Evict(std::string_view name, const BundleHash& hash) {
  if (!Usable()) return;
  std::error_code ignored;
  fs::remove(EntryPath(name, hash), ignored);
  fs::remove(NameFolder(name), ignored);  // only when nothing else is left in it
}

// The bytes are not hashed here, so the caller must have compared them with `hash`; a mismatch
// would come to light only when Load evicts the entry.
bool BundleCache::Store(std::string_view name, const BundleHash& hash, std::string_view bytes,
                        std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (!Usable()) {
    *error = problem;
    return false;
  }
  const fs::path folder = NameFolder(name);
  std::error_code failure;
  fs::create_directories(folder, failure);
  if (failure) {
    *error = "cannot create " + folder.string() + ": " + failure.message();
    return false;
  }
  const fs::path target = EntryPath(name, hash);
  // The partial file lies in the target's own folder, so the rename stays within one file system
  // and replaces the target in a single step.
  const fs::path partial = target.string() + PartialMarker + RandomSuffix();
  if (!WriteDurably(partial, bytes, error)) {
    fs::remove(partial, failure);
    return false;
  }
  fs::rename(partial, target, failure);
  if (failure) {
    *error = "cannot move " + partial.string() + " into place: " + failure.message();
    std::error_code cleanup;
    fs::remove(partial, cleanup);
    return false;
  }
  SyncFolder(folder);
  // Other versions go only once the new one is in place, so a store that fails before this leaves
  // them usable.
  for (const BundleHash& other : StoredVersions(name)) {
    if (!(other == hash)) fs::remove(EntryPath(name, other), failure);
  }
  Trim(target);
  return true;
}

// Removes the least recently used files first. With a limit of 100 and files of 60 (oldest), 30
// and 50 (just stored), the total is 140; removing the 60 leaves 80 and the loop stops. `keep` is
// spared even when it alone exceeds the limit.
void BundleCache::Trim(const fs::path& keep) {
  struct Stored {
    fs::path file;
    fs::file_time_type used;
    std::uintmax_t size;
  };
  std::vector<Stored> stored;
  std::uintmax_t total = 0;
  std::error_code failure;
  for (fs::recursive_directory_iterator it(root, failure), end; !failure && it != end;
       it.increment(failure)) {
    std::error_code each;
    if (!it->is_regular_file(each) || it->path().extension() != EntryExtension) continue;
    const std::uintmax_t size = it->file_size(each);
    if (each) continue;
    stored.push_back({it->path(), it->last_write_time(each), size});
    total += size;
  }
  if (total <= maxBytes) return;
  std::sort(stored.begin(), stored.end(),
            [](const Stored& a, const Stored& b) { return a.used < b.used; });
  for (const Stored& each : stored) {
    if (total <= maxBytes) break;
    if (each.file == keep) continue;
    std::error_code ignored;
    // The total drops only for a file that was really removed, so after a failure the loop goes on
    // to the next one.
    if (fs::remove(each.file, ignored)) {
      total -= each.size;
      // This succeeds only when the folder is empty, so other files of the same name keep it.
      fs::remove(each.file.parent_path(), ignored);
    }
  }
}

std::vector<BundleHash> BundleCache::StoredVersions(std::string_view name) const {
  std::vector<BundleHash> versions;
  if (!Usable()) return versions;
  std::error_code failure;
  // A name with no folder sets `failure` at once, which gives an empty list.
  for (fs::directory_iterator it(NameFolder(name), failure), end; !failure && it != end;
       it.increment(failure)) {
    const fs::path& file = it->path();
    if (file.extension() != EntryExtension || IsPartial(file)) continue;
    // Files whose stem is not a valid hash are passed over.
    if (auto hash = BundleHash::FromHex(file.stem().string())) versions.push_back(*hash);
  }
  return versions;
}

}  // namespace touchline::platform
