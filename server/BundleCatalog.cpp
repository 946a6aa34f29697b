/*
 * Builds the downloadable face-paint bundle for each known platform when it is first asked for,
 * and keeps it in memory from then on. A lookup draws two splash pictures, encodes them as PNG,
 * packs them into the platform's archive format and writes a manifest with the hash of those same
 * bytes. Manifest and archive are stored together under one lock, so a client can check what it
 * downloads against the manifest it read. Unknown platforms yield an empty result, while a failed
 * build throws.
 */
#include "server/BundleCatalog.h"

#include <algorithm>
#include <stdexcept>

#include "platform/bundles/BundleArchiveWriter.h"
#include "platform/bundles/BundleHash.h"
#include "platform/render/PngCodec.h"
#include "server/ArtPalette.h"
#include "server/SvgDrawing.h"
#include "server/SvgNumber.h"

namespace touchline::server {
namespace {

namespace colour = palette;

// A fan with the club's stripes painted on a cheek, the experience's name and the screen shape
// the picture is made for.
Picture Splash(int width, int height, std::string_view shape) {
  SvgDrawing svg(width, height);
  svg.Rect(0, 0, width, height, 0,
           Fill(svg.LinearGradient(0, 0, 0, height, {{0, colour::Navy}, {1, colour::DeepNavy}})));
  // The face is sized by the shorter side, so it fits either shape: 768 x 1024 gives a radius of
  // about 184, and 540 x 960 about 130. All features below are fractions of it.
  const double cx = width / 2.0, cy = height * 0.36, r = std::min(width, height) * 0.24;
  svg.Circle(
      cx, cy, r * 1.35,
      Fill(svg.RadialGradient(cx, cy, r * 1.35, {{0, colour::Sky, 0.7}, {1, colour::Sky, 0}})));
  svg.Circle(cx, cy, r, Fill("#E8B894"));
  // The hair's ends, 0.98 across and 0.2 up, lie on the head's circle (0.98² + 0.2² is about 1),
  // so an arc of the same radius follows the head exactly.
  svg.Path(PathData()
               .MoveTo(cx - r * 0.98, cy - r * 0.2)
               .ArcTo(r, r, false, true, cx + r * 0.98, cy - r * 0.2)
               .CurveTo(cx + r * 0.7, cy - r * 0.62, cx - r * 0.7, cy - r * 0.62, cx - r * 0.98,
                        cy - r * 0.2)
               .Close(),
           Fill("#3A2618"));
  svg.Ellipse(cx - r * 0.36, cy - r * 0.12, r * 0.08, r * 0.1, Fill(colour::DeepNavy));
  svg.Ellipse(cx + r * 0.36, cy - r * 0.12, r * 0.08, r * 0.1, Fill(colour::DeepNavy));
  svg.Path(PathData()
               .MoveTo(cx - r * 0.32, cy + r * 0.34)
               .QuadTo(cx, cy + r * 0.6, cx + r * 0.32, cy + r * 0.34),
           Stroke("#6B3328", r * 0.07));
  // The paint: gold, navy and gold bands across each cheek, below the eyes.
  for (double side : {-1.0, 1.0}) {
    const double x = cx + side * r * 0.58, y = cy + r * 0.12;
    // Each cheek's bands turn about their own centre, by 10 degrees one way on the left and the
    // other way on the right, which keeps the face symmetrical.
    svg.BeginGroup("transform=\"rotate(" + SvgNumber(side * 10) + " " + SvgNumber(x) + " " +
                   SvgNumber(y) + ")\"");
    int stripe = -1;
    for (std::string_view paint : {colour::Gold, colour::Navy, colour::Gold}) {
      // The counter goes through -1, 0 and 1, so the navy band is centred on the cheek. Bands are
      // 0.09 of the radius high and 0.11 apart, leaving a gap of 0.02.
      svg.Rect(x - r * 0.2, y + stripe++ * r * 0.11 - r * 0.045, r * 0.4, r * 0.09, r * 0.04,
               Fill(paint));
    }
    svg.EndGroup();
  }

  const TextStyle title =
      SvgDrawing::Fitted("FACE PAINT", {Weight::Bold, width * 0.12, 0.06}, width * 0.8);
  svg.CentredText("FACE PAINT", title, cx, height * 0.66, Fill(colour::White));
  // Sized from the title after fitting, so that the two lines keep their proportion if the title
  // had to shrink.
  svg.CentredText(shape, {Weight::Regular, title.size * 0.45, 0.1}, cx, height * 0.72,
                  Fill(colour::Gold));
  return svg.Render();
}

std::string Png(const Picture& picture) {
  const std::vector<std::uint8_t> bytes = platform::EncodePng(*picture);
  // Copied by range, since PNG data contains zero bytes that would end a C string early.
  return {bytes.begin(), bytes.end()};
}

std::string FacePaintArchive(platform::BundleArchiveFormat format) {
  const std::vector<platform::BundleArchiveEntry> entries{
      {"assets/images/splash/tablet_splash.png", Png(Splash(768, 1024, "TABLET"))},
      {"assets/images/splash/mobile_splash.png", Png(Splash(540, 960, "MOBILE"))},
  };
  std::string error;
  std::optional<std::string> archive = platform::WriteBundleArchive(entries, format, &error);
  if (!archive) throw std::runtime_error("cannot build the face-paint bundle: " + error);
  return std::move(*archive);
}

}  // namespace

const std::vector<std::string>& BundleCatalog::PlatformFolders() {
  static const std::vector<std::string> folders{"Android", "Linux"};
  return folders;
}

const BundleCatalog::Folder* BundleCatalog::Find(std::string_view platform) {
  const auto& known = PlatformFolders();
  // Checked before the lock and before anything is built, so made-up platform names cost no
  // rendering and add no entries.
  if (std::find(known.begin(), known.end(), platform) == known.end()) return nullptr;
  // Held through the build as well: callers arriving together wait and then find the finished
  // folder instead of drawing it again. Requests for the other platform wait too.
  std::lock_guard lock(mutex);
  auto found = folders.find(platform);
  if (found != folders.end()) return &found->second;

  Folder folder;
  // A platform added to the list gets a tar unless it is given a case here.
  const auto format = platform == "Android" ? platform::BundleArchiveFormat::Zip
                                            : platform::BundleArchiveFormat::Tar;
  auto bundle = std::make_shared<const std::string>(FacePaintArchive(format));
  // Taken over the finished archive, the very bytes that are handed out later.
  const std::optional<platform::BundleHash> hash = platform::BundleHash::Of(*bundle);
  if (!hash) throw std::runtime_error("no SHA-256 for the bundle manifest");
  // Nothing is escaped here, so the bundle's name must hold no quotes or backslashes.
  folder.manifest = std::string("{\"bundles\":[{\"name\":\"") + FacePaintBundle + "\",\"hash\":\"" +
                    hash->ToHex() + "\"}]}\n";
  folder.bundles.emplace(FacePaintBundle, std::move(bundle));
  // Stored only once complete: an exception above leaves no entry, and the next call tries again.
  // Callers read the folder after the lock is released, so a stored entry must not be changed or
  // removed.
  return &folders.emplace(std::string(platform), std::move(folder)).first->second;
}

std::optional<std::string> BundleCatalog::Manifest(std::string_view platform) {
  const Folder* folder = Find(platform);
  if (folder == nullptr) return std::nullopt;
  return folder->manifest;
}

std::shared_ptr<const std::string> BundleCatalog::Bundle(std::string_view platform,
                                                         std::string_view name) {
  const Folder* folder = Find(platform);
  if (folder == nullptr) return nullptr;
  auto found = folder->bundles.find(name);
  // The caller shares ownership of the archive, so it is sent without copying its bytes. An
  // unknown name gives nullptr, as an unknown platform does.
  return found != folder->bundles.end() ? found->second : nullptr;
}

}  // namespace touchline::server
