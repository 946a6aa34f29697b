#include "server/PortalClips.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "server/Painter.h"

namespace touchline::server {
namespace {

using platform::Texture2D;

constexpr double Tau = 2 * std::numbers::pi;
constexpr Color32 Navy{0x0B, 0x1F, 0x3A, 0xff};
constexpr Color32 Gold{0xF2, 0xB7, 0x05, 0xff};
constexpr Color32 White{0xff, 0xff, 0xff, 0xff};

std::uint8_t Byte(double value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

void Put(std::span<std::uint8_t> rgba, int width, int x, int y, Color32 c) {
  const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)) *
                  4;
  rgba[at] = c.r;
  rgba[at + 1] = c.g;
  rgba[at + 2] = c.b;
  rgba[at + 3] = c.a;
}

// Dark red through orange to a pale yellow as the heat goes from 0 to 1.
Color32 Fire(double heat) {
  heat = std::clamp(heat, 0.0, 1.0);
  return {Byte(255 * std::min(1.0, heat * 2.2)),
          Byte(255 * std::clamp(heat * 1.6 - 0.35, 0.0, 1.0)),
          Byte(255 * std::clamp(heat * 2.5 - 1.6, 0.0, 1.0)), 0xff};
}

// A frame painter that draws each frame with a Painter on a picture of the recipe's size.
template <class Draw>
auto PaintedWith(const platform::ClipRecipe& recipe, Draw draw) {
  return [width = recipe.width, height = recipe.height, draw](int, double time,
                                                              std::span<std::uint8_t> rgba) {
    Texture2D picture(width, height);
    Painter painter(picture);
    draw(painter, time);
    const auto pixels = picture.Pixels();
    std::memcpy(rgba.data(), pixels.data(), std::min(rgba.size(), pixels.size()));
  };
}

// A chime: a decaying tone from `start` on.
double Chime(double time, double start, double frequency) {
  if (time < start) return 0;
  const double t = time - start;
  return 0.3 * std::exp(-3 * t) * std::sin(Tau * frequency * t);
}

}  // namespace

platform::ClipRecipe PortalRingClip() {
  platform::ClipRecipe recipe;
  recipe.width = 256;
  recipe.height = 256;
  recipe.framesPerSecond = 15;
  recipe.seconds = 4;
  recipe.paint = [](int, double time, std::span<std::uint8_t> rgba) {
    // The ring opens out from a small flame over the first 0.6 s, then burns steadily.
    const double open = std::min(1.0, 0.25 + time / 0.8);
    const double radius = 92 * open, thickness = 20 * open;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const double dx = x + 0.5 - 128, dy = y + 0.5 - 128;
        const double r = std::hypot(dx, dy), angle = std::atan2(dy, dx);
        const double flicker =
            0.7 + 0.3 * std::sin(7 * angle + 9 * time) * std::sin(13 * angle - 6 * time + 1.3);
        // Tongues of flame reach outward further than inward.
        const double reach = r > radius ? thickness * (1 + 0.8 * flicker) : thickness * 0.6;
        const double d = (r - radius) / reach;
        const double heat = std::exp(-d * d * 2) * flicker * 1.25;
        Put(rgba, 256, x, y, Fire(heat));
      }
    }
  };
  return recipe;
}

platform::ClipRecipe SkyDomeClip() {
  platform::ClipRecipe recipe;
  recipe.width = 512;
  recipe.height = 256;
  recipe.framesPerSecond = 10;
  recipe.seconds = 6;
  recipe.videoBitRate = 600'000;
  recipe.paint = PaintedWith(recipe, [](Painter& painter, double time) {
    painter.VerticalGradient(0, 128, Color32{0x10, 0x3a, 0x8a, 0xff},
                             Color32{0x9c, 0xd0, 0xf5, 0xff});
    painter.VerticalGradient(128, 128, Color32{0x3d, 0x8b, 0x3d, 0xff},
                             Color32{0x1e, 0x4d, 0x1e, 0xff});
    painter.FillCircle(350, 56, 14, Color32{0xff, 0xf2, 0xb0, 0xff});
    // Clouds drift once round the sky in the clip's length, so it loops without a seam.
    const int drift = static_cast<int>(time / 6 * 512);
    for (int cloud = 0; cloud < 5; ++cloud) {
      const int x = (cloud * 103 + drift) % 512;
      const int y = 34 + (cloud * 37) % 50;
      for (int puff = 0; puff < 3; ++puff) {
        for (int wrap : {0, -512, 512}) {
          painter.FillCircle(x + puff * 14 + wrap, y - (puff == 1 ? 6 : 0), 10 + (puff == 1) * 4,
                             White);
        }
      }
    }
    // The stands round the horizon, flags waving in turn.
    for (int stand = 0; stand < 512; stand += 64) {
      painter.FillRect(stand, 113, 48, 15, Navy);
      const bool up = (stand / 64 + static_cast<int>(time * 2)) % 2 == 0;
      painter.FillRect(stand + 22, up ? 104 : 107, 6, 6, Gold);
    }
  });
  return recipe;
}

platform::ClipRecipe HotspotClip() {
  platform::ClipRecipe recipe;
  recipe.width = 320;
  recipe.height = 180;
  recipe.framesPerSecond = 15;
  recipe.seconds = 3;
  recipe.paint = PaintedWith(recipe, [](Painter& painter, double time) {
    painter.Fill(Navy);
    painter.FillRect(0, 140, 320, 40, Color32{0x2B, 0xB6, 0x73, 0xff});
    painter.FillRect(276, 70, 6, 70, White);
    // The ball flies into the goal in two seconds, then the word comes up.
    const double flight = std::min(1.0, time / 2);
    const int x = static_cast<int>(30 + 240 * flight);
    const int y = static_cast<int>(128 - 90 * std::sin(std::numbers::pi * flight));
    painter.FillCircle(x, y, 11, White);
    if (time >= 2) painter.DrawText("GOAL!", 160, 40, 6, Gold);
  });
  recipe.sound = [](double time, int) {
    return static_cast<float>(Chime(time, 0, 660) + Chime(time, 2, 880) + Chime(time, 2.15, 1320));
  };
  return recipe;
}

platform::ClipRecipe AmbienceClip() {
  platform::ClipRecipe recipe;
  recipe.seconds = 8;
  // Every tone and the swell fit whole periods into the length, so the sound loops seamlessly.
  recipe.sound = [](double time, int channel) {
    const double swell = 0.75 + 0.25 * std::sin(Tau * 0.5 * time + channel);
    const double chord = std::sin(Tau * 220 * time) + 0.7 * std::sin(Tau * 275 * time) +
                         0.5 * std::sin(Tau * 330 * time);
    return static_cast<float>(0.08 * swell * chord);
  };
  return recipe;
}

}  // namespace touchline::server
