/*
 * Builds PNG and JPEG files in memory, in layouts an ordinary encoder call would not give, and
 * patches the size fields of finished files. PNGs go through libspng in one call; both JPEG
 * builders share one libjpeg routine that takes either standard settings or an explicit scan
 * script. The two size setters work on raw bytes in place and leave the compressed data alone, so
 * a patched header no longer agrees with the pixels behind it.
 */
#include "tests/render/ImageFixtures.h"

#include <spng.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <jpeglib.h>

namespace touchline::platform::testing {

// Channels wrap at 256, so the pattern repeats every 256 pixels in either direction. Pixel (1, 0)
// is {7, 0, 1, 254} and pixel (0, 1) is {1, 13, 1, 255}, which tells a row step from a column
// step.
Texture2D PatternTexture(int width, int height) {
  Texture2D texture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      texture.SetPixel(x, y,
                       {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 13),
                        static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return texture;
}

std::vector<std::uint8_t> RawPng(int width, int height, int colorType, int bitDepth,
                                 std::span<const std::uint8_t> samples,
                                 std::span<const std::uint8_t> palette,
                                 std::span<const std::uint8_t> transparency, bool interlaced) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = static_cast<std::uint8_t>(bitDepth);
  header.color_type = static_cast<std::uint8_t>(colorType);
  header.interlace_method = interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
  spng_set_ihdr(ctx, &header);
  if (!palette.empty()) {
    spng_plte plte{};
    plte.n_entries = static_cast<std::uint32_t>(palette.size() / 3);
    for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
      // PLTE holds no alpha, so the fourth member stays 0; palette transparency travels in the
      // tRNS chunk below.
      plte.entries[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2], 0};
    }
    spng_set_plte(ctx, &plte);
  }
  if (!transparency.empty()) {
    spng_trns trns{};
    trns.n_type3_entries = static_cast<std::uint32_t>(transparency.size());
    for (std::size_t i = 0; i < transparency.size(); ++i) trns.type3_alpha[i] = transparency[i];
    spng_set_trns(ctx, &trns);
  }
  // The encoder takes 16-bit samples in host order; callers give them as the file stores them.
  std::vector<std::uint8_t> input(samples.begin(), samples.end());
  // The file's bytes 12 34 mean 0x1234, which a little-endian host holds as 34 12. Shallower
  // samples must not be swapped.
  if (bitDepth == 16 && std::endian::native == std::endian::little) {
    for (std::size_t i = 0; i + 1 < input.size(); i += 2) std::swap(input[i], input[i + 1]);
  }
  // SPNG_FMT_PNG means the input is already in the header's colour type and bit depth, so its
  // length must match that layout exactly.
  int error =
      spng_encode_image(ctx, input.data(), input.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t length = 0;
  // The caller owns the buffer this returns, so it outlives the context freed next and has to be
  // released with free().
  void* buffer = error == 0 ? spng_get_png_buffer(ctx, &length, &error) : nullptr;
  spng_ctx_free(ctx);
  if (buffer == nullptr) throw std::runtime_error(spng_strerror(error));
  const auto* begin = static_cast<const std::uint8_t*>(buffer);
  std::vector<std::uint8_t> png(begin, begin + length);
  std::free(buffer);
  return png;
}

namespace {
// Compresses rows of `components` samples; `script`, when given, replaces the scan layout.
std::vector<std::uint8_t> CompressJpeg(int width, int height, int components,
                                       std::span<const std::uint8_t> samples, int quality,
                                       bool progressive,
                                       const std::vector<jpeg_scan_info>* script = nullptr) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard error manager ends the process on a fatal libjpeg error, so bad arguments do not
  // come back as an exception or an empty result.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // The defaults depend on in_color_space and reset the scan script, so the colour space is set
  // before this call and quality, progression and script after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  if (script) {
    // libjpeg keeps only the pointer, so the script has to live until compression finishes.
    info.scan_info = script->data();
    info.num_scans = static_cast<int>(script->size());
  }
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPLE*>(samples.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // jpeg_mem_dest may reallocate as the output grows; buffer and size are final only after
  // jpeg_finish_compress, and destroying the compressor does not free the buffer.
  std::vector<std::uint8_t> jpeg(buffer, buffer + size);
  std::free(buffer);
  return jpeg;
}
}  // namespace

std::vector<std::uint8_t> RawJpeg(int width, int height, int components,
                                  std::span<const std::uint8_t> samples, bool progressive,
                                  int quality) {
  return CompressJpeg(width, height, components, samples, quality, progressive);
}

std::vector<std::uint8_t> ManyScanJpeg(int width, int height, int scans) {
  // DC in two steps, then every AC coefficient on its own, first at a coarse bit depth and then
  // refined bit by bit: 2 + 63 * (1 + refinements) scans.
  const int refinements = std::max(1, std::min(12, (scans - 2 + 62) / 63 - 1));
  std::vector<jpeg_scan_info> script;
  script.push_back({1, {0}, 0, 0, 0, 1});
  script.push_back({1, {0}, 0, 0, 1, 0});
  for (int k = 1; k < 64; ++k) script.push_back({1, {0}, k, k, 0, refinements});
  // Each refinement must start at the bit where that coefficient's previous scan stopped, so the
  // passes run from coarse to fine.
  for (int bit = refinements; bit > 0; --bit) {
    for (int k = 1; k < 64; ++k) script.push_back({1, {0}, k, k, bit, bit - 1});
  }
  std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 37);
  // libjpeg's default quality, as the scan script alone would have given.
  return CompressJpeg(width, height, 1, samples, 75, false, &script);
}

void SetPngSize(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
  // Signature (8), IHDR length (4), "IHDR" (4), then width and height; the CRC covers the
  // type and the 13 data bytes.
  auto put = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 12; i < 12 + 4 + 13; ++i) {
    crc ^= png[i];
    // One step of the reflected CRC-32: the subtraction gives an all-ones mask when the low bit is
    // set and zero otherwise, applying the polynomial without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  // The checksum sits right after the 17 covered bytes, 12 to 28, and is computed once both sizes
  // are in place.
  put(29, crc ^ 0xffffffffu);
}

// A file in which the walk meets no such frame header is left unchanged.
void SetJpegSize(std::vector<std::uint8_t>& jpeg, std::uint16_t width, std::uint16_t height) {
  // Markers after the start of image: FF, the kind, a two-byte length that counts itself. The
  // frame header (SOF0 to SOF2) holds the precision, then the height and the width.
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xff) {
    const std::uint8_t kind = jpeg[at + 1];
    const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
    if (kind >= 0xc0 && kind <= 0xc2 && at + 9 <= jpeg.size()) {
      jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[at + 6] = static_cast<std::uint8_t>(height);
      jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[at + 8] = static_cast<std::uint8_t>(width);
      return;
    }
    // The length leaves out the two marker bytes: a segment at 2 with length 16 is followed by one
    // at 20.
    at += 2 + length;
  }
}

}  // namespace touchline::platform::testing
