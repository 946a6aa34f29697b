#pragma once

#include <optional>
#include <string_view>

#include "module/portal/ConfigModel.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"

namespace touchline::ARPortalSubmodule {

// Holds the portal configuration for every portal component of the scene. Empty until the
// document has arrived; ConfigReady tells, once, that it is stored and the image cache checked.
// Components read ConfigModel in their ConfigReady handlers, never before.
class Config : public platform::SingletonComponent<Config> {
 public:
  std::optional<ARPortalSubmodule::ConfigModel> ConfigModel;
  platform::Event<> ConfigReady;

  std::string_view TypeName() const override { return "ARPortalSubmodule.Config"; }
  void WriteState(platform::StateWriter& writer) const override;
};

}  // namespace touchline::ARPortalSubmodule
