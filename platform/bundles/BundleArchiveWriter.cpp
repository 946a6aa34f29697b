/*
 * Builds a tar or zip archive in a string from a list of entries. WriteBundleArchive opens a
 * libarchive writer whose output callback, AppendToString, grows that string. For each entry
 * FillEntry sets up the header, a file's content follows it, and closing adds the end of the
 * archive. The first failure gives up the whole archive with a message.
 */
#include "platform/bundles/BundleArchiveWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace touchline::platform {

namespace {

struct WriterDeleter {
  void operator()(archive* writer) const { archive_write_free(writer); }
};
struct EntryDeleter {
  void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// libarchive takes the returned number as the bytes accepted, so the full size has to be reported
// after the append.
la_ssize_t AppendToString(archive*, void* target, const void* data, size_t size) {
  static_cast<std::string*>(target)->append(static_cast<const char*>(data), size);
  return static_cast<la_ssize_t>(size);
}

std::string LibraryError(archive* writer) {
  const char* text = archive_error_string(writer);
  return text != nullptr ? text : "unknown archive error";
}

// Fixed times and owners, so that the same files always make the same bytes (and hash).
void FillEntry(archive_entry* entry, const BundleArchiveEntry& from) {
  archive_entry_set_pathname(entry, from.path.c_str());
  archive_entry_set_mtime(entry, 0, 0);
  archive_entry_set_uid(entry, 0);
  archive_entry_set_gid(entry, 0);
  // A new kind needs a case of its own here, or its header would go out without type, permissions
  // and size.
  switch (from.kind) {
    case BundleArchiveEntry::Kind::File:
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      // The size belongs to the header, which is written before the data, so it has to be known
      // and exact at this point.
      archive_entry_set_size(entry, static_cast<la_int64_t>(from.content.size()));
      break;
    case BundleArchiveEntry::Kind::Directory:
      archive_entry_set_filetype(entry, AE_IFDIR);
      archive_entry_set_perm(entry, 0755);
      archive_entry_set_size(entry, 0);
      break;
    case BundleArchiveEntry::Kind::SymbolicLink:
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_set_perm(entry, 0777);
      // For links `content` is the target and travels in the header, which is why the data size is
      // 0.
      archive_entry_set_symlink(entry, from.content.c_str());
      archive_entry_set_size(entry, 0);
      break;
    case BundleArchiveEntry::Kind::HardLink:
      // A hard link is typed as a plain file; the link target set below is what tells a reader the
      // difference.
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      archive_entry_set_hardlink(entry, from.content.c_str());
      archive_entry_set_size(entry, 0);
      break;
  }
}

}  // namespace

std::optional<std::string> WriteBundleArchive(const std::vector<BundleArchiveEntry>& entries,
                                              BundleArchiveFormat format, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::unique_ptr<archive, WriterDeleter> writer(archive_write_new());
  if (!writer) {
    *error = "cannot start the archive writer";
    return std::nullopt;
  }
  // The result is kept and tested together with the open call below, so both failures share one
  // error path.
  const int formatSet = format == BundleArchiveFormat::Tar
                            ? archive_write_set_format_pax_restricted(writer.get())
                            : archive_write_set_format_zip(writer.get());
  archive_write_add_filter_none(writer.get());
  // Keeps the last block from being padded up to the full block size, so the string ends where the
  // archive does.
  archive_write_set_bytes_in_last_block(writer.get(), 1);
  std::string out;
  if (formatSet != ARCHIVE_OK ||
      archive_write_open(writer.get(), &out, nullptr, AppendToString, nullptr) != ARCHIVE_OK) {
    *error = LibraryError(writer.get());
    return std::nullopt;
  }
  for (const BundleArchiveEntry& each : entries) {
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    FillEntry(entry.get(), each);
    // Stricter than the bundle reader: a mere warning about a header also counts as failure here.
    if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK) {
      *error = each.path + ": " + LibraryError(writer.get());
      return std::nullopt;
    }
    // An empty file is complete with its header, and directories and links have no data, so these
    // skip the write. A short write counts as an error.
    if (each.kind == BundleArchiveEntry::Kind::File && !each.content.empty() &&
        archive_write_data(writer.get(), each.content.data(), each.content.size()) !=
            static_cast<la_ssize_t>(each.content.size())) {
      *error = each.path + ": " + LibraryError(writer.get());
      return std::nullopt;
    }
  }
  // Closing writes the closing part of the format, such as the zip directory, so `out` is a whole
  // archive only after this succeeds.
  if (archive_write_close(writer.get()) != ARCHIVE_OK) {
    *error = LibraryError(writer.get());
    return std::nullopt;
  }
  return out;
}

}  // namespace touchline::platform
