#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/ClipEncoder.h"

namespace touchline::server {

// The videos and sounds the server offers, by path below the file base ("video/...",
// "audio/..."), each encoded with FFmpeg's encoders on its first request and kept.
class ClipCatalog {
 public:
  ClipCatalog();

  // nullptr for a path that is not in the catalogue or a clip that failed to encode.
  std::shared_ptr<const std::vector<std::uint8_t>> Find(const std::string& path);
  // "video/mp4" or "audio/mp4".
  static const char* ContentType(const std::string& path);

 private:
  struct Entry {
    std::function<platform::ClipSpec()> spec;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  };

  std::mutex mutex;
  std::map<std::string, Entry> entries;
};

}  // namespace touchline::server
