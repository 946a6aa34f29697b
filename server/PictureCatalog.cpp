/*
 * Names the pictures the server can hand out and draws each one when it is first asked for. The
 * constructor only fills a map from path to drawing function; Find runs that function, encodes the
 * texture as PNG and keeps the bytes for later requests. The drawing functions paint from back to
 * front, so the order of their calls decides what stays visible. The map has no lock, so entries
 * must all be added before threads share the catalog; the drawing itself is guarded per entry.
 */
#include "server/PictureCatalog.h"

#include <algorithm>
#include <cctype>

#include "platform/render/PngCodec.h"
#include "server/Painter.h"
#include "server/PortalPictures.h"
#include "server/ScenarioGenerator.h"

namespace touchline::server {
namespace {

using platform::Texture2D;

constexpr Color32 Navy{0x1b, 0x3a, 0x6b, 0xff};
constexpr Color32 Gold{0xf2, 0xb7, 0x05, 0xff};
constexpr Color32 White{0xff, 0xff, 0xff, 0xff};
constexpr Color32 Grey{0x9e, 0xa3, 0xa8, 0xff};
constexpr Color32 DarkGrey{0x55, 0x5a, 0x60, 0xff};
constexpr Color32 DeepNavy{0x07, 0x14, 0x26, 0xff};
constexpr Color32 Ring{0x0f, 0x24, 0x44, 0xff};
constexpr Color32 RingGap{0x0a, 0x1a, 0x32, 0xff};

// An FNV-1a hash gives a code the same colour on each run, which std::hash does not promise. Each
// channel is 60 plus a remainder of 0 to 159, so it stays between 60 and 219 and fits the byte.
Color32 TeamColour(std::string_view code) {
  if (code == ClubTeamCode) return Navy;
  std::uint32_t hash = 2166136261u;
  for (char c : code) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return {static_cast<std::uint8_t>(60 + hash % 160),
          static_cast<std::uint8_t>(60 + (hash >> 8) % 160),
          static_cast<std::uint8_t>(60 + (hash >> 16) % 160), 0xff};
}

// Takes the first character after each run of spaces, in its own case: "Ana de Silva" gives "AdS",
// and an empty name gives an empty text.
std::string Initials(const std::string& name) {
  std::string initials;
  bool atWordStart = true;
  for (char c : name) {
    if (c == ' ') {
      atWordStart = true;
    } else if (atWordStart) {
      initials.push_back(c);
      atWordStart = false;
    }
  }
  return initials;
}

// Here y is the middle of the text, not its top: the text moves up by half of seven font rows, so
// y 36 at scale 6 starts at 36 - 21 = 15. A tenth of the width is left free, which allows 115 of
// 128 pixels.
void DrawLabel(Texture2D& texture, std::string_view text, int y, int maxScale, Color32 colour) {
  Painter painter(texture);
  int scale = Painter::FitScale(text, texture.Width() * 9 / 10, maxScale);
  painter.DrawText(text, texture.Width() / 2, y - 7 * scale / 2, scale, colour);
}

Texture2D Headshot(const std::string& name, const std::string& number) {
  Texture2D texture(128, 128);
  Painter painter(texture);
  painter.VerticalGradient(0, 128, Navy, Color32{0x0d, 0x1d, 0x36, 0xff});
  painter.FillCircle(64, 30, 40, Color32{0x2c, 0x55, 0x96, 0xff});
  DrawLabel(texture, Initials(name), 36, 6, White);
  painter.FillRect(0, 90, 128, 38, Gold);
  // 109 is the middle of the gold band, which covers rows 90 to 127 and has to be painted before
  // the number.
  DrawLabel(texture, number, 109, 3, Navy);
  return texture;
}

Texture2D PlaceholderHeadshot() {
  Texture2D texture(128, 128);
  Painter painter(texture);
  painter.Fill(Grey);
  painter.FillCircle(64, 48, 24, DarkGrey);
  // Centred on the bottom edge, so clipping leaves only the upper half, as shoulders under the
  // head.
  painter.FillCircle(64, 128, 46, DarkGrey);
  return texture;
}

Texture2D Loading() {
  Texture2D texture(64, 64);
  Painter painter(texture);
  painter.Fill(Color32{0xe0, 0xe0, 0xe0, 0xff});
  for (int dot = 0; dot < 3; ++dot) painter.FillCircle(16 + dot * 16, 32, 5, DarkGrey);
  return texture;
}

Texture2D Logo(const std::string& code) {
  Texture2D texture(128, 128);
  Painter painter(texture);
  painter.FillCircle(64, 64, 62, White);
  // Six pixels smaller than the white disc beneath it, which leaves a white rim of that width.
  painter.FillCircle(64, 64, 56, TeamColour(code));
  DrawLabel(texture, code, 64, 5, White);
  return texture;
}

Texture2D Banner(int width, int height, std::string_view label, Color32 top, Color32 bottom,
                 Color32 text) {
  Texture2D texture(width, height);
  Painter painter(texture);
  painter.VerticalGradient(0, height, top, bottom);
  // The scale is capped by the height and then lowered by DrawLabel to suit the width: a height of
  // 96 allows 8, 256 allows 21, and anything below 24 allows 1. An empty label leaves just the
  // gradient.
  DrawLabel(texture, label, height / 2, std::max(1, height / 12), text);
  return texture;
}

// Behind the season vote's wheel: no text of its own, so the cards' texts stay legible over it.
Texture2D SeasonBackground() {
  Texture2D texture(360, 640);
  Painter painter(texture);
  painter.VerticalGradient(0, 640, Navy, DeepNavy);
  // Rings round a centre off the right edge, as the wheel turns.
  for (int ring = 0; ring < 3; ++ring) {
    const int radius = 420 - ring * 60;
    painter.FillCircle(600, 330, radius, ring % 2 == 0 ? Ring : RingGap);
  }
  return texture;
}

Texture2D Door() {
  Texture2D texture(256, 512);
  Painter painter(texture);
  painter.VerticalGradient(0, 512, Color32{0x8b, 0x5a, 0x2b, 0xff},
                           Color32{0x5c, 0x3a, 0x1a, 0xff});
  // Panels start at rows 40, 190 and 340, leaving 30 rows between them. The knob follows because
  // it overlaps the right edge of the middle panel.
  for (int panel = 0; panel < 3; ++panel) {
    painter.FillRect(40, 40 + panel * 150, 176, 120, Color32{0x74, 0x4a, 0x22, 0xff});
  }
  painter.FillCircle(210, 270, 10, Gold);
  return texture;
}

// Equirectangular: the top row is straight up, the middle row the horizon.
Texture2D Sky() {
  Texture2D texture(1024, 512);
  Painter painter(texture);
  painter.VerticalGradient(0, 256, Color32{0x10, 0x3a, 0x8a, 0xff},
                           Color32{0x9c, 0xd0, 0xf5, 0xff});
  painter.VerticalGradient(256, 256, Color32{0x3d, 0x8b, 0x3d, 0xff},
                           Color32{0x1e, 0x4d, 0x1e, 0xff});
  painter.FillCircle(700, 120, 28, Color32{0xff, 0xf2, 0xb0, 0xff});
  // Eight blocks, each 96 wide with a gap of 32, stand on the horizon: they end at row 255, just
  // above the ground that starts at 256.
  for (int stand = 0; stand < 1024; stand += 128) {
    painter.FillRect(stand, 226, 96, 30, Navy);
  }
  for (const DomeSpot& spot : PortalHotspotSpots) {
    const int x = static_cast<int>(spot.u * 1024);
    // v runs from bottom to top while rows run downwards, hence the flip: v 0.75 lands on row 128.
    // The markers are drawn last so that the stands cannot hide them.
    const int y = static_cast<int>((1 - spot.v) * 512);
    painter.FillCircle(x, y, 12, Gold);
    painter.FillCircle(x, y, 8, White);
    painter.FillCircle(x, y, 4, Gold);
  }
  return texture;
}

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

const std::vector<DeviceClass>& DeviceClasses() {
  static const std::vector<DeviceClass> classes{{"iphonex", 270, 585},    {"iphone6p7p", 270, 480},
                                                {"iphone67", 270, 480},   {"iphone5", 270, 479},
                                                {"iphone4", 270, 405},    {"ipad", 270, 360},
                                                {"ipadretina", 270, 360}, {"android", 270, 480}};
  return classes;
}

PictureCatalog::PictureCatalog(const std::vector<ScenarioTarget>& targets) {
  for (const ScenarioTarget& target : targets) {
    for (const ScenarioResponse& r : target.responses) {
      if (r.playerImage.empty()) continue;
      // The name and number are copied into the function, as drawing may happen after the targets
      // are gone. If several responses share one image path, the last one added decides what is
      // drawn.
      Add(r.playerImage,
          [name = r.playerName, number = r.playerNumber] { return Headshot(name, number); });
    }
  }
  for (const Team& team : Teams()) {
    // Only the path is lowered; Logo gets the code as it stands, since TeamColour compares it with
    // ClubTeamCode and the label shows it.
    Add("img/logos/" + Lower(team.code) + "_dark.png", [code = team.code] { return Logo(code); });
  }
  Add("img/headshot-placeholder.png", PlaceholderHeadshot);
  Add("img/loading.png", Loading);
  Add("img/sponsor.png", [] { return Banner(512, 128, "SPONSOR", Gold, White, Navy); });
  Add("img/sponsor-instructions.png",
      [] { return Banner(512, 256, "PRESENTED BY SPONSOR", White, Gold, Navy); });
  Add("img/prize-grand.png", [] { return Banner(256, 256, "GRAND PRIZE", Gold, Navy, White); });
  Add("img/prize-regular.png", [] { return Banner(256, 256, "PRIZE", Grey, Navy, White); });
  Add("img/several-winners.png", [] { return Banner(128, 128, "2+", Gold, Gold, Navy); });
  Add("img/season/background.png", SeasonBackground);
  Add("img/season/instructions.png",
      [] { return Banner(360, 640, "SPIN AND PICK", Navy, DeepNavy, Gold); });
  Add("img/portal/header.png", [] { return Banner(512, 96, "PORTAL", Navy, Navy, White); });
  Add("img/portal/generate.png", [] { return Banner(512, 160, "TAP TO OPEN", Navy, Gold, White); });
  Add("img/portal/capture.png", [] { return Banner(512, 160, "CAPTURE", Gold, Navy, White); });
  Add("img/portal/book-a-tour.png",
      [] { return Banner(256, 80, "BOOK A TOUR", Gold, Gold, Navy); });
  Add("img/portal/door.png", Door);
  Add("img/portal/sky.png", Sky);
  for (int hotspot = 1; hotspot <= 2; ++hotspot) {
    std::string label = "HOTSPOT " + std::to_string(hotspot);
    Add("img/portal/hotspots/" + std::to_string(hotspot) + ".png",
        [label] { return Banner(320, 240, label, White, Grey, Navy); });
  }
  for (const DeviceClass& device : DeviceClasses()) {
    std::string file = std::string(device.name) + ".png";
    std::string label(device.name);
    int width = device.width;
    int height = device.height;
    // Captured by value: the function runs after this loop's variables have ended.
    Add("img/splash/" + file, [=] { return Banner(width, height, label, Navy, Gold, White); });
    Add("img/background/" + file, [=] { return Banner(width, height, "", Navy, Navy, White); });
    // Full-screen onboarding pictures, drawn at twice the size for the phone's resolution.
    Add("img/portal/splash/" + file, [=] { return PortalSplash(2 * width, 2 * height); });
    Add("img/portal/instructions/" + file,
        [=] { return PortalInstructions(2 * width, 2 * height); });
  }
}

void PictureCatalog::Add(std::string path, std::function<platform::Texture2D()> draw) {
  // The entry is created in place because its once flag can be neither copied nor moved. Adding a
  // path again replaces the drawing function.
  entries[std::move(path)].draw = std::move(draw);
}

// Null for an unknown path. Otherwise the caller shares ownership of the stored bytes, and nothing
// is copied.
std::shared_ptr<const std::vector<std::uint8_t>> PictureCatalog::Find(const std::string& path) {
  auto found = entries.find(path);
  if (found == entries.end()) return nullptr;
  Entry& entry = found->second;
  // Requests arriving together for one picture wait here for a single drawing, while other
  // pictures are not held up. If drawing throws, the flag stays unset and the next request tries
  // again.
  std::call_once(entry.drawn, [&entry] {
    entry.png = std::make_shared<const std::vector<std::uint8_t>>(
        platform::EncodePng(entry.draw(), true, platform::PngEffort::Quick));
  });
  return entry.png;
}

}  // namespace touchline::server
