#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace touchline::platform {

// A short clip to make from code: every picture painted by a function, a sound, or both.
struct ClipSpec {
  int width = 320;
  int height = 180;
  int framesPerSecond = 15;
  double seconds = 2;
  // Paints picture `index` (due at `time` seconds) into RGBA8 rows, top first; none when empty.
  std::function<void(int index, double time, std::span<std::uint8_t> rgba)> paint;
  // The sound at `time` seconds for channel 0 (left) or 1 (right), in [-1, 1]; none when empty.
  std::function<float(double time, int channel)> sound;
  // Bits per second of the picture stream.
  int videoBitRate = 400'000;
};

// Encodes a clip as an MP4 file in memory (MPEG-4 Part 2 pictures, AAC sound), byte for byte the
// same for the same spec. Empty with the reason when the spec is unusable or encoding fails.
std::vector<std::uint8_t> EncodeClip(const ClipSpec& spec, std::string* error);

}  // namespace touchline::platform
