#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleHash.h"
#include "platform/runtime/Asset.h"

namespace touchline::platform {

class Sprite;

// A loaded bundle: the files of one version of a bundle, held in memory, looked up by path
// without regard to case.
class AssetBundle : public Asset {
 public:
  AssetBundle(std::string bundleName, BundleHash hash, BundleFiles files);

  const BundleHash& Hash() const { return hash; }
  bool Contains(std::string_view path) const { return Find(path) != nullptr; }
  // The file's bytes; nullptr when the bundle has no such file.
  const std::string* Find(std::string_view path) const;
  std::vector<std::string> FilePaths() const;

  // The picture at `path` (PNG or JPEG) as a sprite named "<bundle>:<path>"; nullptr when the
  // bundle has no such file or it is not a picture.
  std::shared_ptr<Sprite> LoadSprite(std::string_view path) const;

 private:
  BundleHash hash;
  BundleFiles files;
};

}  // namespace touchline::platform
