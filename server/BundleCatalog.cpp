/*
 * Serves a face-paint bundle and its manifest for each known platform, with the pictures drawn in
 * code. Manifest and Bundle both go through Find, which on a platform's first request paints two
 * splash pictures, packs them as PNG into an archive, hashes it and caches the result. Later
 * requests read that cached folder, so the manifest's hash and the bundle's bytes stay in step.
 */
#include "server/BundleCatalog.h"

#include <algorithm>
#include <stdexcept>

#include "platform/bundles/BundleArchiveWriter.h"
#include "platform/bundles/BundleHash.h"
#include "platform/render/PngCodec.h"
#include "server/Painter.h"

namespace touchline::server {
namespace {

using platform::Texture2D;

constexpr Color32 Navy{0x0b, 0x1f, 0x3a, 0xff};
constexpr Color32 DeepNavy{0x07, 0x14, 0x26, 0xff};
constexpr Color32 Gold{0xf2, 0xb7, 0x05, 0xff};
constexpr Color32 White{0xff, 0xff, 0xff, 0xff};

// A fan's painted cheek: club stripes on a navy ground, the experience's name and the screen
// shape the picture is made for.
Texture2D Splash(int width, int height, std::string_view shape) {
  Texture2D texture(width, height);
  Painter painter(texture);
  painter.VerticalGradient(0, height, Navy, DeepNavy);
  // Sizes derive from the picture in whole pixels. At 768 x 1024 the ring is 76 and the navy disc
  // inside it 60, leaving a gold band 16 wide.
  const int ring = std::min(width, height) / 10;
  painter.FillCircle(width / 2, height / 4, ring, Gold);
  painter.FillCircle(width / 2, height / 4, ring * 4 / 5, Navy);
  // At a height of 960 a stripe is 48 and the middle 422, so the stripes start at 326, 398 and 470
  // with gaps of 24.
  const int stripe = height / 20;
  const int middle = height * 11 / 25;
  painter.FillRect(0, middle - 2 * stripe, width, stripe, Gold);
  painter.FillRect(0, middle - stripe / 2, width, stripe, White);
  painter.FillRect(0, middle + stripe, width, stripe, Gold);
  const int title = Painter::FitScale("FACE PAINT", width * 8 / 10, 12);
  const int titleTop = height * 3 / 5;
  painter.DrawText("FACE PAINT", width / 2, titleTop, title, White);
  // Half the title's scale, but at least 1, as a title scale of 1 would halve to 0.
  painter.DrawText(shape, width / 2, titleTop + 11 * title, std::max(1, title / 2), Gold);
  return texture;
}

std::string Png(const Texture2D& texture) {
  const std::vector<std::uint8_t> bytes = platform::EncodePng(texture);
  return {bytes.begin(), bytes.end()};
}

// Throws when the archive cannot be written, so a caller gets a complete archive or none.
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
  // Checked before the cache, so unknown names cannot make it grow.
  if (std::find(known.begin(), known.end(), platform) == known.end()) return nullptr;
  // Held while the folder is built, so simultaneous first requests build it once and the others
  // wait. Callers read the returned folder after the lock is released, so a stored folder must
  // keep its address and not change.
  std::lock_guard lock(mutex);
  auto found = folders.find(platform);
  if (found != folders.end()) return &found->second;

  // Stored only once complete: if a step below throws, nothing is cached and the next request
  // tries again.
  Folder folder;
  const auto format = platform == "Android" ? platform::BundleArchiveFormat::Zip
                                            : platform::BundleArchiveFormat::Tar;
  auto bundle = std::make_shared<const std::string>(FacePaintArchive(format));
  const std::optional<platform::BundleHash> hash = platform::BundleHash::Of(*bundle);
  if (!hash) throw std::runtime_error("no SHA-256 for the bundle manifest");
  // The JSON is joined by hand without escaping, so the bundle's name must not contain quotes or
  // backslashes.
  folder.manifest = std::string("{\"bundles\":[{\"name\":\"") + FacePaintBundle + "\",\"hash\":\"" +
                    hash->ToHex() + "\"}]}\n";
  folder.bundles.emplace(FacePaintBundle, std::move(bundle));
  return &folders.emplace(std::string(platform), std::move(folder)).first->second;
}

std::optional<std::string> BundleCatalog::Manifest(std::string_view platform) {
  const Folder* folder = Find(platform);
  if (folder == nullptr) return std::nullopt;
  return folder->manifest;
}

// Shares the cached archive instead of copying it. An unknown platform and an unknown bundle both
// give nullptr.
std::shared_ptr<const std::string> BundleCatalog::Bundle(std::string_view platform,
                                                         std::string_view name) {
  const Folder* folder = Find(platform);
  if (folder == nullptr) return nullptr;
  auto found = folder->bundles.find(name);
  return found != folder->bundles.end() ? found->second : nullptr;
}

}  // namespace touchline::server
