/*
 * Hooks two callbacks about the portal's pictures into the registry held by the runtime's context.
 * Each asks SeverAssets afresh when it is called, so the dump section and the summary count show
 * the pictures as they stand then.
 */
#include "module/portal/scene/PortalState.h"

#include <string>

#include "module/portal/ImageDownloader.h"
#include "module/scenes/LookupState.h"
#include "platform/json/ProcessStateRegistry.h"
#include "platform/runtime/Runtime.h"

namespace touchline::scenes {

void RegisterPortalState(platform::Runtime& runtime) {
  using ARPortalSubmodule::ImageDownloader;
  auto& registry = runtime.GetContext().Get<platform::ProcessStateRegistry>();
  platform::Runtime* rt = &runtime;
  registry.AddSection("portalAssets", [rt](platform::StateWriter& writer) {
    WriteLookupState(writer, ImageDownloader::SeverAssets(*rt));
  });
  registry.AddSummaryPhrase("portalAssets", [rt] {
    return std::to_string(ImageDownloader::SeverAssets(*rt).size()) + " portal pictures";
  });
}

}  // namespace touchline::scenes
