#pragma once

#include <memory>
#include <string>
#include <vector>

namespace touchline::platform {

// Base of loaded resources (textures, materials, meshes) that the asset registry tracks so that
// "release unreferenced assets" can drop what nobody else holds.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

class AssetRegistry {
 public:
  void Add(std::shared_ptr<Asset> asset) { assets.push_back(std::move(asset)); }
  // Drops every asset that only the registry still holds; returns how many went.
  std::size_t ReleaseUnreferenced();
  std::size_t Count() const { return assets.size(); }

 private:
  std::vector<std::shared_ptr<Asset>> assets;
};

}  // namespace touchline::platform
