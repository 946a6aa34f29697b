// Arbitrary bytes through the PNG header reader and decoder; whatever decodes has the size its
// header announced and survives a round trip through the encoder unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/render/PngCodec.h"

using touchline::platform::DecodePng;
using touchline::platform::EncodePng;
using touchline::platform::ImageLimits;
using touchline::platform::ReadPngSize;

namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xffffffffu;
}

// Mutations almost always break a chunk CRC, and the decoder rightly stops there; rewriting the
// CRCs lets most inputs reach the chunk parsers and the inflater behind them.
void FixChunkCrcs(std::vector<std::uint8_t>& png) {
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                               std::size_t{png[at + 2]} << 8 | png[at + 3];
    if (length > png.size() - at - 12) return;
    const std::uint32_t crc = Crc32(&png[at + 4], length + 4);
    for (int i = 0; i < 4; ++i) {
      png[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    at += length + 12;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Small bounds keep each input fast; the limit checks themselves are what is being tested.
  const ImageLimits limits{1024, 1024, std::size_t{4} << 20};
  // Odd-sized inputs keep their CRCs as they are, so broken CRCs stay covered too.
  std::vector<std::uint8_t> png(data, data + size);
  if (size % 2 == 0) FixChunkCrcs(png);
  const auto announced = ReadPngSize(png);
  auto texture = DecodePng(png, limits);
  if (!texture) return 0;
  if (!announced || announced->width != texture->Width() ||
      announced->height != texture->Height()) {
    std::abort();
  }
  auto again = DecodePng(EncodePng(*texture), limits);
  if (!again || again->Width() != texture->Width() || again->Height() != texture->Height() ||
      std::memcmp(again->Pixels().data(), texture->Pixels().data(), texture->Pixels().size()) !=
          0) {
    std::abort();
  }
  return 0;
}
