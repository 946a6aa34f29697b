/*
 * Maps four fixed paths to functions that describe a clip; Find encodes a clip when it is first
 * asked for and then hands out the same shared bytes.
 */
#include "server/ClipCatalog.h"

#include "server/PortalClips.h"

namespace touchline::server {

ClipCatalog::ClipCatalog() {
  entries["video/portal-ring.mp4"].spec = PortalRingClip;
  entries["video/sky.mp4"].spec = SkyDomeClip;
  entries["video/hotspot.mp4"].spec = HotspotClip;
  entries["audio/portal-ambience.m4a"].spec = AmbienceClip;
}

std::shared_ptr<const std::vector<std::uint8_t>> ClipCatalog::Find(const std::string& path) {
  // Held during encoding as well, so simultaneous first requests encode a clip once, while
  // requests for other clips wait.
  std::lock_guard lock(mutex);
  auto found = entries.find(path);
  if (found == entries.end()) return nullptr;
  Entry& entry = found->second;
  if (!entry.bytes) {
    std::string error;
    auto encoded = platform::EncodeClip(entry.spec(), &error);
    // A failure stores nothing, so the next request tries again.
    if (encoded.empty()) return nullptr;
    entry.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(encoded));
  }
  return entry.bytes;
}

const char* ClipCatalog::ContentType(const std::string& path) {
  return path.starts_with("audio/") ? "audio/mp4" : "video/mp4";
}

}  // namespace touchline::server
