/*
 * Unpacks a tar or zip archive from memory into a map of normalized path to content, or refuses it
 * whole with a reason. ReadBundleArchive walks the entries once through libarchive and checks
 * count, name, path and type before ReadEntryData copies any content. NormalizeBundlePath makes
 * the map's keys, so different spellings of one path meet as duplicates. The map is returned only
 * after the last entry, so a failure midway leaves the caller with no partial bundle.
 */
#include "platform/bundles/BundleArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <cctype>
#include <memory>

namespace touchline::platform {

namespace {

// Lets the unique_ptr free the reader on each early return.
struct ArchiveDeleter {
  void operator()(archive* reader) const { archive_read_free(reader); }
};

std::string LibraryError(archive* reader, std::string_view what) {
  // The library gives a null text when it has recorded no error, and a string cannot be built from
  // null.
  const char* text = archive_error_string(reader);
  return std::string(what) + ": " + (text != nullptr ? text : "unknown archive error");
}

// Reads the current entry's data, refusing it once it passes `cap` bytes: sizes in headers
// can lie, and compressed entries can expand far beyond their stored size.
bool ReadEntryData(archive* reader, std::size_t cap, std::string& out, std::string* error) {
  char buffer[64 * 1024];
  for (;;) {
    const la_ssize_t got = archive_read_data(reader, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      *error = LibraryError(reader, "cannot read an entry");
      return false;
    }
    // The test comes before the append, so `out` never exceeds `cap`, and exactly `cap` bytes
    // still pass. With a cap of 100000, a first piece of 65536 is kept and a second of 40000 is
    // refused, as the sum would be 105536.
    if (out.size() + static_cast<std::size_t>(got) > cap) {
      *error = "an entry is larger than the limit of " + std::to_string(cap) + " bytes";
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::optional<std::string> NormalizeBundlePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return std::nullopt;
  if (path.find('\\') != std::string_view::npos) return std::nullopt;
  // Refuses "c:x" and any other path with a colon as its second character.
  if (path.size() >= 2 && path[1] == ':') return std::nullopt;
  std::string normalized;
  std::size_t start = 0;
  // "UI/./Icons/" splits into "UI", ".", "Icons" and an empty part, and gives "ui/icons". After
  // the closing slash `start` equals the size, which substr still accepts; the next step moves it
  // past the end and stops the loop.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    // Refused even where the path would stay inside, as in "a/../b".
    if (part == "..") return std::nullopt;
    for (char c : part) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
      // taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    }
    if (!normalized.empty()) normalized += '/';
    for (char c : part)
      normalized += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (normalized.empty()) return std::nullopt;
  return normalized;
}

std::optional<BundleFiles> ReadBundleArchive(std::string_view bytes, const BundleLimits& limits,
                                             std::string* error) {
  // Gives the code below a string to write to, so it need not test `error` each time.
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (bytes.size() > limits.maxArchiveBytes) {
    *error = "an archive of " + std::to_string(bytes.size()) + " bytes, over the limit of " +
             std::to_string(limits.maxArchiveBytes);
    return std::nullopt;
  }
  std::unique_ptr<archive, ArchiveDeleter> reader(archive_read_new());
  if (!reader) {
    *error = "cannot start the archive reader";
    return std::nullopt;
  }
  // The reader recognises only the filters and formats enabled here; other compressions end as an
  // error.
  archive_read_support_filter_none(reader.get());
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  archive_read_support_format_zip(reader.get());
  // The library reads from `bytes` in place, so the memory must outlive the reader, which ends
  // with this function.
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    *error = LibraryError(reader.get(), "not a tar or zip archive");
    return std::nullopt;
  }

  BundleFiles files;
  std::size_t entries = 0;
  std::size_t total = 0;
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // A warning still delivers a usable entry; any other status refuses the archive.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      *error = LibraryError(reader.get(), "a damaged archive");
      return std::nullopt;
    }
    // Directories count as well, since they are skipped only further down.
    if (++entries > limits.maxEntries) {
      *error = "more than " + std::to_string(limits.maxEntries) + " entries";
      return std::nullopt;
    }
    const char* name = archive_entry_pathname(entry);
    const std::string shown = name != nullptr ? name : "(unnamed)";
    if (name == nullptr) {
      *error = "an entry without a readable name";
      return std::nullopt;
    }
    if (shown.size() > limits.maxPathLength) {
      *error =
          "an entry's name is longer than " + std::to_string(limits.maxPathLength) + " characters";
      return std::nullopt;
    }
    const std::optional<std::string> path = NormalizeBundlePath(shown);
    if (!path) {
      *error = "the entry " + shown + " points outside the bundle";
      return std::nullopt;
    }
    const auto type = archive_entry_filetype(entry);
    // A hard link can carry the type of a regular file, so the link names are checked besides the
    // type.
    if (archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr ||
        type == AE_IFLNK) {
      *error = "the entry " + shown + " is a link";
      return std::nullopt;
    }
    if (type == AE_IFDIR) continue;
    if (type != AE_IFREG) {
      *error = "the entry " + shown + " is not a plain file";
      return std::nullopt;
    }
    // An early refusal by the declared size. An entry that declares none is caught by the count of
    // real bytes in ReadEntryData.
    if (archive_entry_size_is_set(entry) &&
        archive_entry_size(entry) > static_cast<la_int64_t>(limits.maxEntryBytes)) {
      *error = "the entry " + shown + " is larger than the limit of " +
               std::to_string(limits.maxEntryBytes) + " bytes";
      return std::nullopt;
    }
    // Keys are lower case, so "A.png" and "a.png" count as the same file.
    if (files.contains(*path)) {
      *error = "the archive holds " + *path + " twice";
      return std::nullopt;
    }
    std::string content;
    if (!ReadEntryData(reader.get(), limits.maxEntryBytes, content, error)) {
      *error = "the entry " + shown + ": " + *error;
      return std::nullopt;
    }
    total += content.size();
    if (total > limits.maxTotalBytes) {
      *error = "the files add up to more than the limit of " +
               std::to_string(limits.maxTotalBytes) + " bytes";
      return std::nullopt;
    }
    files.emplace(*path, std::move(content));
  }
  return files;
}

}  // namespace touchline::platform
