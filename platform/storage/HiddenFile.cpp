/*
 * Creates a uniquely named file, then sets its mode, fills it and flushes it through one
 * descriptor, removing it again if a step fails.
 */
#include "platform/storage/HiddenFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace touchline::platform {

namespace {

bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One call may take fewer bytes than asked: with 10 to write and 4 taken, done becomes 4 and
    // the next call offers the other 6.
    const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> WriteHiddenFile(const std::filesystem::path& folder,
                                                     std::string_view stem,
                                                     std::span<const std::uint8_t> bytes,
                                                     mode_t mode, std::string* error) {
  // mkstemp replaces the X's in place, so the string must be writable and holds the real name
  // afterwards.
  std::string path = (folder / ("." + std::string(stem) + ".XXXXXX")).string();
  const int descriptor = ::mkstemp(path.data());
  if (descriptor < 0) {
    *error = "cannot write in " + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // The steps stop at the first failure, so errno still belongs to it.
  const bool written =
      ::fchmod(descriptor, mode) == 0 && WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
  // Taken before close and unlink, which may change errno.
  const int reason = errno;
  ::close(descriptor);
  if (!written) {
    ::unlink(path.c_str());
    *error = "cannot write in " + folder.string() + ": " + std::strerror(reason);
    return std::nullopt;
  }
  return std::filesystem::path(path);
}

}  // namespace touchline::platform
