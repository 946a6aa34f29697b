#pragma once

#include <optional>
#include <string_view>

#include "module/match/data/ConfigModel.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"

namespace touchline {

// Holds the match game's remote configuration for every component of the scene and announces
// its arrival. The dispatcher fills it; nothing is there before the document arrives.
class Config : public platform::SingletonComponent<Config> {
 public:
  std::optional<touchline::ConfigModel> ConfigModel;
  platform::Event<> ConfigReady;

  std::string_view TypeName() const override { return "Config"; }
};

}  // namespace touchline
