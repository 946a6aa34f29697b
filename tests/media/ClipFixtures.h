#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/media/ClipEncoder.h"

namespace touchline::testing {

// The grey level picture `index` of a test clip is filled with: far enough apart to tell every
// picture of a short clip from its neighbours after lossy encoding.
inline std::uint8_t ClipShade(int index) {
  return static_cast<std::uint8_t>(20 + (index * 23) % 220);
}

// A clip of `seconds` at `fps` whose pictures are flat shades (ClipShade), optionally with a
// 440 Hz tone of amplitude 0.5.
inline std::vector<std::uint8_t> MakeTestClip(double seconds = 1, int fps = 10, bool tone = false,
                                              int width = 64, int height = 32) {
  platform::ClipSpec spec;
  spec.width = width;
  spec.height = height;
  spec.framesPerSecond = fps;
  spec.seconds = seconds;
  spec.paint = [](int index, double, std::span<std::uint8_t> rgba) {
    const std::uint8_t shade = ClipShade(index);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = rgba[i + 1] = rgba[i + 2] = shade;
      rgba[i + 3] = 255;
    }
  };
  if (tone) {
    spec.sound = [](double time, int) {
      return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * time));
    };
  }
  std::string error;
  return platform::EncodeClip(spec, &error);
}

inline std::string AsString(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace touchline::testing
