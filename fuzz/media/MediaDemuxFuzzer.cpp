// Arbitrary bytes through the media decoder's entry point: open (probe, demux, find streams)
// and decode to the end. Whatever opens must keep to the limits and end or fail cleanly.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/media/MediaDecoder.h"

using touchline::platform::MediaDecoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Small bounds keep each input fast; the limit checks are part of what is tested.
  touchline::platform::MediaLimits limits;
  limits.maxWidth = 512;
  limits.maxHeight = 512;
  std::string error;
  auto decoder =
      MediaDecoder::OpenMemory(std::span<const std::uint8_t>(data, size), &error, limits);
  if (!decoder) {
    if (error.empty()) std::abort();
    return 0;
  }
  touchline::platform::VideoFrame picture;
  touchline::platform::AudioChunk sound;
  // A few hundred pieces reach every code path a short input has.
  for (int piece = 0; piece < 400; ++piece) {
    const MediaDecoder::Piece got = decoder->Next(picture, sound, &error);
    if (got == MediaDecoder::Piece::End || got == MediaDecoder::Piece::Error) break;
    if (got == MediaDecoder::Piece::Video &&
        (picture.width > limits.maxWidth || picture.height > limits.maxHeight ||
         picture.rgba.size() != static_cast<std::size_t>(picture.width) *
                                    static_cast<std::size_t>(picture.height) * 4)) {
      std::abort();
    }
  }
  return 0;
}
