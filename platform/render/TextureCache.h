#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture2D.h"

namespace touchline::platform {

// GPU copies of textures, keyed by the texture and the version of its pixels: a texture is
// uploaded when first drawn, uploaded again after its pixels change, and its copy is freed once
// the texture itself is gone. Needs the context current for every call.
class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture for `texture`, uploaded if needed. `mipmapped` for pictures that are drawn
  // smaller than they are; glyph atlases are drawn pixel for pixel and skip it.
  unsigned Get(const std::shared_ptr<Texture2D>& texture, bool mipmapped = true);
  // Frees the copies of textures that no longer exist.
  void Sweep();
  // Starts the record of the textures a frame draws with.
  void BeginFrame() {
    drawn.clear();
    ++frame;
  }
  // Whether a texture drawn with since BeginFrame has changed its pixels or gone since.
  bool DrawnChanged() const;
  std::size_t Size() const { return entries.size(); }
  int UploadsSinceLastCall() {
    const int n = uploads;
    uploads = 0;
    return n;
  }

 private:
  struct Entry {
    std::weak_ptr<Texture2D> owner;
    unsigned id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::uint64_t drawnInFrame = 0;
  };
  void Upload(const Texture2D& texture, Entry& entry, bool mipmapped);

  std::unordered_map<const Texture2D*, Entry> entries;
  std::vector<const Texture2D*> drawn;
  std::uint64_t frame = 1;
  std::vector<std::uint8_t> premultiplied;
  int uploads = 0;
};

}  // namespace touchline::platform
