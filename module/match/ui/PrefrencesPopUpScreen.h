#pragma once

#include <string>
#include <string_view>

#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"

namespace touchline::platform {
class StateWriter;
}

namespace touchline {

// Asks whether the user's data may be shared and keeps the answer under a preference key. For
// now it holds its place in the scene, its key and its announcement; the yes / no choice comes
// with the leaderboard.
class PrefrencesPopUpScreen
    : public platform::SingletonComponent<PrefrencesPopUpScreen, GameScreen> {
 public:
  std::string_view TypeName() const override { return "PrefrencesPopUpScreen"; }
  void WriteState(platform::StateWriter& state) const override;

  // Sets the preference key that holds the answer.
  void Init(std::string key) { preferenceKeyToSet = std::move(key); }

  platform::Event<bool> SharePermission;
  std::string preferenceKeyToSet;
};

}  // namespace touchline
