#pragma once

#include "platform/runtime/Color.h"

namespace touchline::Look {

// One look for every screen, sized for the 1080 x 1920 reference canvas.

constexpr float CanvasWidth = 1080;
constexpr float CanvasHeight = 1920;

constexpr platform::Color Hex(unsigned rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
          alpha};
}

constexpr platform::Color Navy = Hex(0x0B1F3A);      // backgrounds
constexpr platform::Color DeepNavy = Hex(0x071426);  // header, covers; text on gold
constexpr platform::Color Panel = Hex(0x132C52);
constexpr platform::Color Gold = Hex(0xF2B705);  // accents, active tab, the Vote button
constexpr platform::Color White = Hex(0xFFFFFF);
constexpr platform::Color Muted = Hex(0x9AA5B1);       // secondary text, inactive icons
constexpr platform::Color Green = Hex(0x2BB673);       // a winning card, success
constexpr platform::Color Red = Hex(0xE5484D);         // errors, the connection warning
constexpr platform::Color Veil = Hex(0x000000, 0.6f);  // behind popups

constexpr int TitleSize = 64;
constexpr int HeadingSize = 48;
constexpr int BodySize = 36;
constexpr int CaptionSize = 28;

constexpr float Margin = 48;
constexpr float Gap = 24;
constexpr float SmallGap = 16;
constexpr float TouchTarget = 120;
constexpr float ButtonHeight = 120;
constexpr float HeaderHeight = 180;
constexpr float TabBarHeight = 120;

}  // namespace touchline::Look
