// Arbitrary bytes through the media decoder's entry point: open (probe, demux, find streams)
// and decode to the end, the sound placed on a playback timeline by its time stamps. Whatever
// opens must keep to the limits and end or fail cleanly, and no time stamp may make the timeline
// hold more than the piece it was given and a short gap.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/media/MediaDecoder.h"
#include "platform/media/SoundTimeline.h"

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
  touchline::platform::SoundTimeline timeline;
  std::vector<float> played;
  constexpr std::size_t GapBytes = static_cast<std::size_t>(
      touchline::platform::SoundTimeline::MaxGapSeconds * touchline::platform::AudioSampleRate *
      touchline::platform::AudioChannels * sizeof(float));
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
    if (got == MediaDecoder::Piece::Audio) {
      // A piece adds itself and at most a short gap of silence, whatever its time stamp says.
      const std::size_t before = timeline.Bytes();
      timeline.Add(sound.samples, sound.time);
      if (timeline.Bytes() > before + sound.samples.size() * sizeof(float) + GapBytes + 8) {
        std::abort();
      }
      // Playback moves on a little between pieces, as it does in a player.
      played.assign(480 * touchline::platform::AudioChannels, 0.0f);
      timeline.MixInto(played, 1);
    }
  }
  return 0;
}
