/*
 * Packs glyph bitmaps left to right on shelves of a square texture and remembers each place by
 * key. Insert asks Place for room; when there is none it enlarges the texture, or at the maximum
 * size wipes it and bumps the generation, then tries once more. Growth replaces the texture and
 * changes its size without a new generation, so normalized coordinates must be worked out again
 * after it too.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace touchline::platform {

namespace {
constexpr int Padding = 1;
}  // namespace

GlyphAtlas::GlyphAtlas(int size, int maxSize) : maxSize(std::max(size, maxSize)) {
  slots.reserve(1024);
  Reset(size);
}

void GlyphAtlas::Reset(int size) {
  texture = std::make_shared<Texture2D>(size, size);
  texture->name = "glyph atlas";
  std::span<std::uint8_t> pixels = texture->Pixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
  slots.clear();
  shelfX = 0;
  shelfY = 0;
  shelfHeight = 0;
}

const GlyphSlot* GlyphAtlas::Find(std::uint64_t key) const {
  auto found = slots.find(key);
  return found == slots.end() ? nullptr : &found->second;
}

// Takes the next spot on the current shelf, or opens a new shelf below its tallest glyph: at size
// 1024, shelfX 1000 plus width 30 overflows, so x restarts at 0. A failed call may already have
// moved to a new shelf.
bool GlyphAtlas::Place(int width, int height, int* x, int* y) {
  const int size = texture->Width();
  if (shelfX + width > size) {
    shelfY += shelfHeight + Padding;
    shelfX = 0;
    shelfHeight = 0;
  }
  if (shelfY + height > size || width > size) return false;
  *x = shelfX;
  *y = shelfY;
  shelfX += width + Padding;
  shelfHeight = std::max(shelfHeight, height);
  return true;
}

const GlyphSlot* GlyphAtlas::Insert(std::uint64_t key, int width, int height,
                                    const std::uint8_t* coverage, int pitch, int left, int top) {
  int x = 0, y = 0;
  if (!Place(width, height, &x, &y)) {
    const int size = texture->Width();
    if (size < maxSize) {
      // Grow and keep what is there: slots stay valid, their texture coordinates shrink.
      auto grown =
          std::make_shared<Texture2D>(std::min(size * 2, maxSize), std::min(size * 2, maxSize));
      grown->name = texture->name;
      std::span<std::uint8_t> to = grown->Pixels();
      for (std::size_t i = 0; i < to.size(); i += 4) to[i] = to[i + 1] = to[i + 2] = 255;
      const auto from = std::as_const(*texture).Pixels();
      for (int row = 0; row < size; ++row) {
        // The two textures differ in row length, so one copy of the whole block would misplace
        // every row after the first.
        std::memcpy(to.data() + static_cast<std::size_t>(row) * grown->Width() * 4,
                    from.data() + static_cast<std::size_t>(row) * size * 4,
                    static_cast<std::size_t>(size) * 4);
      }
      texture = std::move(grown);
      shelfY += shelfHeight + Padding;
      shelfX = 0;
      shelfHeight = 0;
    } else {
      Reset(size);
      ++generation;
    }
    if (!Place(width, height, &x, &y)) return nullptr;
  }
  // Fetched only after placement, because growing or resetting replaces the texture.
  std::span<std::uint8_t> pixels = texture->Pixels();
  const auto stride = static_cast<std::size_t>(texture->Width()) * 4;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(row) * pitch;
    std::uint8_t* dst = pixels.data() + static_cast<std::size_t>(y + row) * stride +
                        static_cast<std::size_t>(x) * 4;
    // Only alpha is written; the colour bytes were set to white when the texture was made.
    for (int column = 0; column < width; ++column) dst[column * 4 + 3] = src[column];
  }
  // Elements of an unordered_map stay put on rehash, so this pointer holds until Reset clears the
  // map.
  return &(slots[key] = GlyphSlot{x, y, width, height, left, top});
}

}  // namespace touchline::platform
