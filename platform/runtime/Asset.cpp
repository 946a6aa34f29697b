/*
 * Releases assets whose use count is one, meaning the registry's pointer is the last.
 */
#include "platform/runtime/Asset.h"

namespace touchline::platform {

std::size_t AssetRegistry::ReleaseUnreferenced() {
  return std::erase_if(assets,
                       [](const std::shared_ptr<Asset>& asset) { return asset.use_count() == 1; });
}

}  // namespace touchline::platform
