// Arbitrary bytes as a downloaded bundle (and as its manifest): whatever is accepted must hold
// only normalised paths within the limits.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleManifest.h"

using touchline::platform::BundleLimits;
using touchline::platform::BundleManifest;
using touchline::platform::NormalizeBundlePath;
using touchline::platform::ReadBundleArchive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  BundleLimits limits;
  // Bounds this low are within reach of small inputs, so the refusals get exercised as well.
  limits.maxEntries = 64;
  limits.maxEntryBytes = 256 * 1024;
  limits.maxTotalBytes = 1024 * 1024;
  std::string error;
  if (auto files = ReadBundleArchive(bytes, limits, &error)) {
    std::size_t total = 0;
    if (files->size() > limits.maxEntries) std::abort();
    for (const auto& [path, content] : *files) {
      // An accepted path has to be a fixed point of the normaliser: running it through again must
      // give the same text.
      if (NormalizeBundlePath(path) != path || content.size() > limits.maxEntryBytes) std::abort();
      total += content.size();
    }
    if (total > limits.maxTotalBytes) std::abort();
  } else if (error.empty()) {
    // A refusal must come with a reason.
    std::abort();
  }
  // Text left over from the archive reader would make a silent refusal by the manifest parser look
  // explained.
  error.clear();
  if (!BundleManifest::Parse(bytes, &error) && error.empty()) std::abort();
  return 0;
}
