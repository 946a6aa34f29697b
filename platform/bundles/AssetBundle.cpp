/*
 * Serves files held in memory by path. Lookups normalize the path first, and LoadSprite builds on
 * them to decode an image into a new sprite on each call.
 */
#include "platform/bundles/AssetBundle.h"

#include "platform/render/ImageDecoder.h"
#include "platform/ui/Sprite.h"

namespace touchline::platform {

AssetBundle::AssetBundle(std::string bundleName, BundleHash bundleHash, BundleFiles bundleFiles)
    : hash(bundleHash), files(std::move(bundleFiles)) {
  name = std::move(bundleName);
}

// Null stands for both a path that cannot be normalized and a missing file. The pointer leads into
// the bundle's own storage, so it must not outlive the bundle.
const std::string* AssetBundle::Find(std::string_view path) const {
  const std::optional<std::string> key = NormalizeBundlePath(path);
  if (!key) return nullptr;
  auto found = files.find(*key);
  return found != files.end() ? &found->second : nullptr;
}

std::vector<std::string> AssetBundle::FilePaths() const {
  std::vector<std::string> paths;
  paths.reserve(files.size());
  for (const auto& [path, content] : files) paths.push_back(path);
  return paths;
}

std::shared_ptr<Sprite> AssetBundle::LoadSprite(std::string_view path) const {
  const std::string* bytes = Find(path);
  if (bytes == nullptr) return nullptr;
  std::shared_ptr<Texture2D> texture = DecodeImage(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  if (!texture) return nullptr;
  // The path is used as the caller wrote it, so two spellings of one file give differently named
  // sprites.
  texture->name = name + ":" + std::string(path);
  auto sprite = std::make_shared<Sprite>(std::move(texture));
  sprite->name = name + ":" + std::string(path);
  return sprite;
}

}  // namespace touchline::platform
