#pragma once

#include <cstdint>
#include <deque>
#include <span>

#include "platform/media/MediaDecoder.h"

namespace touchline::platform {

// Decoded sound placed on the playback timeline by its time stamps, from the playback cursor on:
// a short gap between pieces is silence and an overlap is not heard twice. A jump of more than
// MaxGapSeconds either way is a discontinuity, not a pause: the sound after it follows on from
// where it was, so time stamps that leap by hours cost nothing. Not thread-safe.
class SoundTimeline {
 public:
  static constexpr double MaxGapSeconds = 0.3;

  // Adds interleaved stereo decoded to start at `seconds` of playback; what lies before the
  // cursor is dropped.
  void Add(std::span<const float> samples, double seconds);
  // Adds the next out.size() / 2 frames from the cursor into `out` at `volume` (what is not
  // decoded yet is silence) and moves the cursor past them.
  void MixInto(std::span<float> out, float volume);

  // Frames decoded beyond the cursor.
  std::uint64_t Ahead() const;
  std::size_t Bytes() const { return sound.size() * sizeof(float); }

 private:
  // Sound from `start` (in frames of playback) on.
  std::deque<float> sound;
  std::uint64_t start = 0;
  std::uint64_t cursor = 0;
  // Frames taken off every later time stamp, the sum of the discontinuities so far.
  std::int64_t shift = 0;
};

}  // namespace touchline::platform
