// Decoding a headshot-sized picture with our decoders, beside libpng's simplified API, the
// usual way to read a PNG into RGBA. Goal: ours at least as fast as libpng.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/render/JpegCodec.h"
#include "platform/render/PngCodec.h"

namespace touchline::platform {
namespace {

// Width and height in pixels; as RGBA the picture is 256 x 256 x 4 = 262,144 bytes. The shapes
// below are placed in proportion to it, but their radii are fixed.
constexpr int size = 256;

// A head-and-shoulders cut-out: soft shading, skin and shirt tones, sensor noise, and a
// transparent background, so the compressor sees what a photo gives it rather than flat fills.
Texture2D Headshot() {
  Texture2D texture(size, size);
  // A fixed seed gives the same noise on every run with the same standard library.
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 6.0f);
  // Shading plus noise can leave the byte range, and converting such a float to uint8_t would be
  // undefined: 224 + 35 = 259 becomes 255.
  auto clamp = [](float v) {
    return static_cast<std::uint8_t>(std::fmin(255.0f, std::fmax(0.0f, v)));
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x - size / 2);
      const float headY = static_cast<float>(y - size * 2 / 5);
      // An ellipse centred on (128, 102), 60 pixels to each side and about 75 up and down.
      const bool head = dx * dx / 3600.0f + headY * headY / 5600.0f <= 1.0f;
      // The shoulders start below row 192 and widen by 2.5 pixels a side per row: at row 200 they
      // reach 30 + 8 * 2.5 = 50 pixels from the middle.
      const bool shoulders =
          y > size * 3 / 4 && std::fabs(dx) < 30.0f + static_cast<float>(y - size * 3 / 4) * 2.5f;
      const float light = 0.75f + 0.25f * std::cos(dx / 70.0f) * std::cos(headY / 90.0f);
      Color32 c{};
      if (head) {
        // Braced values are evaluated left to right, so the noise draws go to red, green and blue
        // in a fixed order.
        c = {clamp(224 * light + noise(random)), clamp(172 * light + noise(random)),
             clamp(140 * light + noise(random)), 255};
      } else if (shoulders) {
        const float stripe = (x / 12) % 2 ? 1.0f : 0.8f;
        c = {clamp(180 * stripe * light + noise(random)), clamp(20 + noise(random)),
             clamp(40 * stripe + noise(random)), 255};
      }
      texture.SetPixel(x, y, c);
    }
  }
  return texture;
}

// JPEG has no alpha, so pixels with zero alpha are flattened to a light grey before compression.
std::vector<std::uint8_t> HeadshotJpeg() {
  const Texture2D picture = Headshot();
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < picture.Pixels().size(); i += 4) {
    const bool background = picture.Pixels()[i + 3] == 0;
    for (int c = 0; c < 3; ++c) rgb.push_back(background ? 235 : picture.Pixels()[i + c]);
  }
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler has to be in place before the compressor is created, since creation can
  // already report errors through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  // Given a null buffer, libjpeg allocates one itself. The pointer and length are final only after
  // jpeg_finish_compress, and the caller frees the memory.
  jpeg_mem_dest(&info, &buffer, &length);
  info.image_width = size;
  info.image_height = size;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; they also reset the quality, so
  // that is set after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // jpeg_write_scanlines advances next_scanline, which drives the loop. Row 2 starts at byte 2 *
    // 256 * 3 = 1536.
    JSAMPROW row = rgb.data() + std::size_t{info.next_scanline} * size * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> jpeg(buffer, buffer + length);
  std::free(buffer);
  return jpeg;
}

const std::vector<std::uint8_t>& HeadshotPng() {
  // Encoded once, on first use, so both PNG benchmarks decode the same bytes and neither times the
  // encoding.
  static const std::vector<std::uint8_t> png = EncodePng(Headshot());
  return png;
}

void BM_DecodePng_Touchline(benchmark::State& state) {
  const std::vector<std::uint8_t>& png = HeadshotPng();
  for (auto _ : state) {
    auto texture = DecodePng(png);
    if (!texture) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(texture);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * png.size()));
}
BENCHMARK(BM_DecodePng_Touchline);

void BM_DecodePng_Libpng(benchmark::State& state) {
  const std::vector<std::uint8_t>& png = HeadshotPng();
  for (auto _ : state) {
    // libpng requires the structure zeroed and its version set before reading begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
      state.SkipWithError("begin_read failed");
      break;
    }
    // Reading the header fills in the file's own format, so RGBA is asked for afterwards and
    // before PNG_IMAGE_SIZE, which depends on it. The buffer is made in each pass, so its
    // allocation counts in the time.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
      state.SkipWithError("finish_read failed");
      break;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * png.size()));
}
BENCHMARK(BM_DecodePng_Libpng);

void BM_DecodeJpeg_Touchline(benchmark::State& state) {
  const std::vector<std::uint8_t> jpeg = HeadshotJpeg();
  for (auto _ : state) {
    auto texture = DecodeJpeg(jpeg);
    if (!texture) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(texture);
  }
  // Throughput is counted in compressed bytes, not in decoded pixels.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * jpeg.size()));
}
BENCHMARK(BM_DecodeJpeg_Touchline);

}  // namespace
}  // namespace touchline::platform
