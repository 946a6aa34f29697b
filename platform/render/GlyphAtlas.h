#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Texture2D.h"

namespace touchline::platform {

// Where one rasterized glyph sits in the atlas, in atlas pixels, and how it is placed against
// the pen position (left bearing, top above the baseline).
struct GlyphSlot {
  int x = 0, y = 0, width = 0, height = 0;
  int left = 0, top = 0;
};

// Glyph coverage packed into one texture in rows ("shelves"), white with the coverage as
// alpha. It grows once when full and starts over when full again.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 1024, int maxSize = 2048);

  const GlyphSlot* Find(std::uint64_t key) const;
  // Copies an 8-bit coverage bitmap in; null when it cannot fit even an empty atlas.
  const GlyphSlot* Insert(std::uint64_t key, int width, int height, const std::uint8_t* coverage,
                          int pitch, int left, int top);
  const std::shared_ptr<Texture2D>& Texture() const { return texture; }
  int Size() const { return texture->Width(); }
  // Bumped whenever earlier slots were dropped (the atlas started over).
  int Generation() const { return generation; }

 private:
  void Reset(int size);
  bool Place(int width, int height, int* x, int* y);

  std::shared_ptr<Texture2D> texture;
  int maxSize;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  int generation = 0;
  std::unordered_map<std::uint64_t, GlyphSlot> slots;
};

}  // namespace touchline::platform
