#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Color32.h"
#include "platform/runtime/Asset.h"

namespace touchline::platform {

enum class TextureWrapMode { Repeat, Clamp };

// RGBA32: four channels. RGB24: no alpha; its pixels keep the same four-byte layout with alpha
// always opaque, and it is written to files without an alpha channel.
enum class TextureFormat { RGBA32, RGB24 };

// An RGBA8 picture in memory, rows top to bottom. It keeps the encoded bytes it was decoded
// from so that an image cache can store them without re-encoding.
class Texture2D : public Asset {
 public:
  // Transparent black (RGB24: opaque black); a negative size counts as zero.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  int Width() const { return width; }
  int Height() const { return height; }
  TextureFormat Format() const { return format; }
  bool HasAlpha() const { return format == TextureFormat::RGBA32; }

  // width * height * 4 bytes. Writable access counts as a change of the pixels.
  std::span<std::uint8_t> Pixels() {
    ++version;
    return pixels;
  }
  std::span<const std::uint8_t> Pixels() const { return pixels; }

  // A new size, all transparent black (RGB24: opaque black), as a video's pictures change size.
  void Resize(int width, int height);

  // Out-of-range coordinates are ignored by SetPixel and read as transparent black. An RGB24
  // texture keeps its alpha opaque.
  void SetPixel(int x, int y, Color32 c);
  Color32 GetPixel(int x, int y) const;

  // Goes up whenever the pixels may have changed, so that a copy on the GPU knows it is stale.
  std::uint64_t Version() const { return version; }
  void MarkChanged() { ++version; }

  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  // False for pictures always drawn at about their own size (a photo): no smaller copies on the
  // GPU.
  bool mipChain = true;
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
  TextureFormat format;
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 1;
};

}  // namespace touchline::platform
