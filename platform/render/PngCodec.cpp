#include "platform/render/PngCodec.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace touchline::platform {
namespace {

struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

struct MallocDeleter {
  void operator()(void* memory) const { std::free(memory); }
};

constexpr std::array<std::uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Memory that zTXt, iCCP and other ancillary chunks may take while decoding; pixels are bounded
// separately by ImageLimits.
constexpr std::size_t ancillaryCacheBytes = std::size_t{8} << 20;

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= pngSignature.size() &&
         std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin());
}

std::vector<std::uint8_t> EncodePng(const Texture2D& texture, bool withAlpha, PngEffort effort) {
  withAlpha = withAlpha && texture.HasAlpha();
  const int width = texture.Width();
  const int height = texture.Height();
  if (width <= 0 || height <= 0) return {};
  Context context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return {};
  spng_ctx* ctx = context.get();
  if (spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1) != 0) return {};
  // A smaller hash than zlib's (memory level 6, not 8) loses nothing on flat art, and the
  // compressor's state is then small enough for the heap to keep between pictures rather than
  // hand it back and fault it in again for the next: about a third less time per picture.
  if (effort == PngEffort::Quick &&
      (spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING) != 0 ||
       spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 3) != 0 ||
       spng_set_option(ctx, SPNG_IMG_MEM_LEVEL, 6) != 0)) {
    return {};
  }

  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = withAlpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
  if (spng_set_ihdr(ctx, &header) != 0) return {};

  std::span<const std::uint8_t> rgba = texture.Pixels();
  std::vector<std::uint8_t> rgb;
  const void* image = rgba.data();
  std::size_t imageSize = rgba.size();
  if (!withAlpha) {
    const std::size_t pixelCount = rgba.size() / 4;
    rgb.resize(pixelCount * 3);
    for (std::size_t i = 0; i < pixelCount; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    image = rgb.data();
    imageSize = rgb.size();
  }
  if (spng_encode_image(ctx, image, imageSize, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};

  std::size_t length = 0;
  int error = 0;
  std::unique_ptr<void, MallocDeleter> buffer(spng_get_png_buffer(ctx, &length, &error));
  if (!buffer || error != 0) return {};
  const auto* begin = static_cast<const std::uint8_t*>(buffer.get());
  return std::vector<std::uint8_t>(begin, begin + length);
}

std::optional<ImageSize> ReadPngSize(std::span<const std::uint8_t> bytes) {
  if (!HasPngSignature(bytes)) return std::nullopt;
  Context context(spng_ctx_new(0));
  spng_ihdr header{};
  // The library's own limit on either side (2^31 - 1) is left as it is: this only reads.
  if (!context || spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) != 0 ||
      spng_get_ihdr(context.get(), &header) != 0) {
    return std::nullopt;
  }
  return ImageSize{static_cast<int>(header.width), static_cast<int>(header.height)};
}

std::shared_ptr<Texture2D> DecodePng(std::span<const std::uint8_t> bytes,
                                     const ImageLimits& limits) {
  if (!HasPngSignature(bytes)) return nullptr;
  // Every chunk's CRC-32 stays checked, so a corrupted download still fails. The zlib stream's
  // own Adler-32 over the same bytes adds nothing to that and costs a tenth of the decode time;
  // skipping it never lets inflate read or write out of bounds.
  Context context(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
  if (!context) return nullptr;
  spng_ctx* ctx = context.get();
  const auto maxWidth = static_cast<std::uint32_t>(std::clamp(limits.maxWidth, 1, INT32_MAX));
  const auto maxHeight = static_cast<std::uint32_t>(std::clamp(limits.maxHeight, 1, INT32_MAX));
  if (spng_set_image_limits(ctx, maxWidth, maxHeight) != 0 ||
      spng_set_chunk_limits(ctx, bytes.size(), ancillaryCacheBytes) != 0 ||
      spng_set_png_buffer(ctx, bytes.data(), bytes.size()) != 0) {
    return nullptr;
  }

  spng_ihdr header{};
  if (spng_get_ihdr(ctx, &header) != 0) return nullptr;
  if (!limits.Allows(header.width, header.height)) return nullptr;
  std::size_t decodedSize = 0;
  // An 8-bit RGBA file already is the texture's layout; asking for it as is skips a per-row
  // conversion pass.
  const bool native = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA && header.bit_depth == 8;
  const int format = native ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
  if (spng_decoded_image_size(ctx, format, &decodedSize) != 0) return nullptr;

  std::shared_ptr<Texture2D> texture;
  try {
    texture = std::make_shared<Texture2D>(static_cast<int>(header.width),
                                          static_cast<int>(header.height));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::span<std::uint8_t> pixels = texture->Pixels();
  if (decodedSize != pixels.size()) return nullptr;
  // Reading on to IEND tells a body cut off after the image data from a complete file.
  if (spng_decode_image(ctx, pixels.data(), pixels.size(), format, SPNG_DECODE_TRNS) != 0 ||
      spng_decode_chunks(ctx) != 0) {
    return nullptr;
  }
  try {
    texture->sourceBytes.assign(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return texture;
}

}  // namespace touchline::platform
