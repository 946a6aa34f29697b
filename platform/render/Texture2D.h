#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Color32.h"
#include "platform/runtime/Asset.h"

namespace touchline::platform {

enum class TextureWrapMode { Repeat, Clamp };

// An RGBA8 picture in memory, rows top to bottom. It keeps the encoded bytes it was decoded
// from so that an image cache can store them without re-encoding.
class Texture2D : public Asset {
 public:
  // Transparent black; a negative size counts as zero.
  Texture2D(int width, int height);

  int Width() const { return width; }
  int Height() const { return height; }

  // width * height * 4 bytes.
  std::span<std::uint8_t> Pixels() { return pixels; }
  std::span<const std::uint8_t> Pixels() const { return pixels; }

  // Out-of-range coordinates are ignored by SetPixel and read as transparent black.
  void SetPixel(int x, int y, Color32 c);
  Color32 GetPixel(int x, int y) const;

  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  std::vector<std::uint8_t> sourceBytes;

 private:
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           4;
  }

  int width;
  int height;
  std::vector<std::uint8_t> pixels;
};

}  // namespace touchline::platform
