#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
  platform::ClipRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.framesPerSecond = fps;
  recipe.seconds = seconds;
  recipe.paint = [](int index, double, std::span<std::uint8_t> rgba) {
    const std::uint8_t shade = ClipShade(index);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = rgba[i + 1] = rgba[i + 2] = shade;
      rgba[i + 3] = 255;
    }
  };
  if (tone) {
    recipe.sound = [](double time, int) {
      return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * time));
    };
  }
  std::string error;
  return platform::EncodeClip(recipe, &error);
}

// The same clip with the timing of its sound track rewritten, as a hostile server could serve
// it: every sound sample lasts `ticksPerSample` ticks of the track's clock (at `timescale` ticks
// a second when given), and the edit list that would trim the track is made a free box. Walks
// the MP4 boxes the clip encoder writes; an unexpected layout gives the clip unchanged.
inline std::vector<std::uint8_t> WithSoundTimesJumping(std::vector<std::uint8_t> clip,
                                                       std::uint32_t ticksPerSample,
                                                       std::optional<std::uint32_t> timescale) {
  const auto read32 = [&](std::size_t at) {
    return std::uint32_t{clip[at]} << 24 | std::uint32_t{clip[at + 1]} << 16 |
           std::uint32_t{clip[at + 2]} << 8 | clip[at + 3];
  };
  const auto write32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) clip[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  };
  const auto type = [&](std::size_t at) {
    return std::string_view(reinterpret_cast<const char*>(&clip[at + 4]), 4);
  };
  // Each box in [begin, end): its offset and size.
  const auto boxes = [&](std::size_t begin, std::size_t end) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    while (begin + 8 <= end) {
      const std::size_t size = read32(begin);
      if (size < 8 || begin + size > end) break;
      found.emplace_back(begin, size);
      begin += size;
    }
    return found;
  };
  const auto child = [&](std::pair<std::size_t, std::size_t> box, std::string_view name) {
    for (auto inner : boxes(box.first + 8, box.first + box.second)) {
      if (type(inner.first) == name) return std::optional(inner);
    }
    return std::optional<std::pair<std::size_t, std::size_t>>();
  };
  for (auto top : boxes(0, clip.size())) {
    if (type(top.first) != "moov") continue;
    for (auto trak : boxes(top.first + 8, top.first + top.second)) {
      if (type(trak.first) != "trak") continue;
      const auto mdia = child(trak, "mdia");
      const auto hdlr = mdia ? child(*mdia, "hdlr") : std::nullopt;
      // hdlr: version and flags, pre-defined, then the handler type.
      if (!hdlr ||
          std::string_view(reinterpret_cast<const char*>(&clip[hdlr->first + 16]), 4) != "soun") {
        continue;
      }
      if (const auto edts = child(trak, "edts")) std::copy_n("free", 4, &clip[edts->first + 4]);
      // mdhd version 0: version and flags, creation, modification, then the timescale.
      if (const auto mdhd = child(*mdia, "mdhd"); mdhd && timescale) {
        write32(mdhd->first + 20, *timescale);
      }
      const auto minf = child(*mdia, "minf");
      const auto stbl = minf ? child(*minf, "stbl") : std::nullopt;
      const auto stts = stbl ? child(*stbl, "stts") : std::nullopt;
      if (!stts) continue;
      // stts: version and flags, the entry count, then (sample count, sample delta) pairs.
      const std::uint32_t entries = read32(stts->first + 12);
      for (std::uint32_t i = 0; i < entries; ++i)
        write32(stts->first + 16 + 8 * i + 4, ticksPerSample);
    }
  }
  return clip;
}

inline std::string AsString(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace touchline::testing
