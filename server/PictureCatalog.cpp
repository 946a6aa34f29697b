/*
 * Maps request paths to drawing functions and turns a picture into PNG bytes the first time its
 * path is asked for. The constructor registers the whole list through Add and draws nothing
 * itself. Find then runs the entry's function, encodes the result with or without alpha as Opaque
 * decides, and stores the bytes in the entry, so later requests for that path share one buffer.
 */
#include "server/PictureCatalog.h"

#include <algorithm>
#include <cctype>

#include "platform/render/PngCodec.h"
#include "server/MatchPictures.h"
#include "server/PortalPictures.h"
#include "server/PortraitArt.h"
#include "server/ScenarioGenerator.h"
#include "server/SeasonPictures.h"

namespace touchline::server {
namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Pictures without a transparent pixel go out without an alpha channel: smaller, and quicker
// to encode.
bool Opaque(const platform::Texture2D& picture) {
  const std::span<const std::uint8_t> pixels = picture.Pixels();
  // Pixels are four bytes with alpha last, so the loop looks at bytes 3, 7, 11 and so on. It stops
  // at the first value below 0xff; an empty picture counts as opaque.
  for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
    if (pixels[alpha] != 0xff) return false;
  }
  return true;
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
      // A response without an image path gets no entry, as an empty path would become a key of its
      // own.
      if (r.playerImage.empty()) continue;
      // The lambda holds its own copies of name and number because it runs on the first request,
      // long after this loop's reference has gone.
      Add(r.playerImage,
          [name = r.playerName, number = r.playerNumber] { return PlayerPortrait(name, number); });
    }
  }
  for (const Team& team : Teams()) {
    Add("img/logos/" + Lower(team.code) + "_dark.png",
        [code = team.code] { return TeamLogo(code); });
  }
  Add("img/headshot-placeholder.png", PlaceholderPortrait);
  Add("img/several-winners.png", SeveralWinnersPortrait);
  Add("img/loading.png", LoadingPicture);
  // Each at the shape of the places the module shows it in.
  Add("img/sponsor.png", [] { return SponsorBanner(420, 132); });
  Add("img/portal/sponsor.png", [] { return SponsorBanner(480, 120); });
  Add("img/sponsor-instructions.png", [] { return SponsorPresents(600, 240); });
  Add("img/prize-grand.png", [] { return PrizePicture(true); });
  Add("img/prize-regular.png", [] { return PrizePicture(false); });
  Add("img/season/background.png", [] { return SeasonBackground(540, 960); });
  Add("img/season/instructions.png", [] { return SeasonInstructions(540, 960); });
  Add("img/portal/header.png", [] { return PortalHeadline(512, 96); });
  Add("img/portal/generate.png",
      [] { return PortalButtonPicture(PortalButton::Generate, 720, 225); });
  Add("img/portal/capture.png",
      [] { return PortalButtonPicture(PortalButton::Capture, 720, 225); });
  Add("img/portal/book-a-tour.png",
      [] { return PortalButtonPicture(PortalButton::BookATour, 384, 120); });
  Add("img/portal/door.png", PortalDoor);
  Add("img/portal/sky.png", [] { return PortalSky(1024, 512); });
  for (int hotspot = 1; hotspot <= 2; ++hotspot) {
    Add("img/portal/hotspots/" + std::to_string(hotspot) + ".png",
        [hotspot] { return HotspotPicture(hotspot); });
  }
  for (const DeviceClass& device : DeviceClasses()) {
    std::string file = std::string(device.name) + ".png";
    // Full-screen pictures, drawn at twice the size for the phone's resolution.
    const int width = 2 * device.width;
    const int height = 2 * device.height;
    Add("img/splash/" + file, [=] { return MatchSplash(width, height); });
    Add("img/background/" + file, [=] { return MatchBackground(width, height); });
    Add("img/portal/splash/" + file, [=] { return PortalSplash(width, height); });
    Add("img/portal/instructions/" + file, [=] { return PortalInstructions(width, height); });
  }
}

void PictureCatalog::Add(std::string path, std::function<Picture()> draw) {
  // operator[] builds the entry inside the map, which is needed because a once_flag can be neither
  // copied nor moved. Adding a path again replaces its drawing function, so the last one wins.
  entries[std::move(path)].draw = std::move(draw);
}

std::vector<std::string> PictureCatalog::Paths() const {
  std::vector<std::string> paths;
  for (const auto& entry : entries) paths.push_back(entry.first);
  return paths;
}

std::shared_ptr<const std::vector<std::uint8_t>> PictureCatalog::Find(const std::string& path) {
  auto found = entries.find(path);
  if (found == entries.end()) return nullptr;
  Entry& entry = found->second;
  // Threads asking for the same picture wait here until it is finished, and then see the stored
  // png. If drawing or encoding throws, the flag stays unset, the exception reaches the caller and
  // the next request tries again.
  std::call_once(entry.drawn, [&entry] {
    const Picture picture = entry.draw();
    entry.png = std::make_shared<const std::vector<std::uint8_t>>(
        platform::EncodePng(*picture, !Opaque(*picture), platform::PngEffort::Quick));
  });
  return entry.png;
}

}  // namespace touchline::server
