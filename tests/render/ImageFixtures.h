#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Texture2D.h"

namespace touchline::platform::testing {

// A texture whose every pixel differs from its neighbours, so swapped channels, rows or
// columns show up in a comparison.
Texture2D PatternTexture(int width, int height);

// A PNG written sample by sample in the file's own format (palette, grey, 16-bit...), for
// decoding paths EncodePng never produces. `palette` is RGB triples, `transparency` the tRNS
// entries for a palette image. 16-bit samples are big-endian, as in the file. `interlaced`
// writes the rows in Adam7 passes.
std::vector<std::uint8_t> RawPng(int width, int height, int colorType, int bitDepth,
                                 std::span<const std::uint8_t> samples,
                                 std::span<const std::uint8_t> palette = {},
                                 std::span<const std::uint8_t> transparency = {},
                                 bool interlaced = false);

// A JPEG from interleaved samples; `components` is 1 (grey), 3 (RGB) or 4 (inverted CMYK, as
// Adobe writes it).
std::vector<std::uint8_t> RawJpeg(int width, int height, int components,
                                  std::span<const std::uint8_t> samples, bool progressive = false,
                                  int quality = 95);

// A progressive grey JPEG split into `scans` scans or a few more (at least a couple of hundred
// are needed to make any), each refining little; real encoders write about ten.
std::vector<std::uint8_t> ManyScanJpeg(int width, int height, int scans);

// Overwrites a PNG's IHDR width and height and fixes up its CRC, to fake a huge image.
void SetPngSize(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height);
// Overwrites the width and height in a JPEG's frame header, to fake a huge image.
void SetJpegSize(std::vector<std::uint8_t>& jpeg, std::uint16_t width, std::uint16_t height);

}  // namespace touchline::platform::testing
