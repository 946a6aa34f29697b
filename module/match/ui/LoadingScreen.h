#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class StateWriter;
class Text;
}  // namespace touchline::platform

namespace touchline {

// Sits on a start-up cover; when loading takes a few seconds it fades in a connection warning,
// which then stays until the cover goes.
class LoadingScreen : public platform::Component {
 public:
  static constexpr double WarningDelaySeconds = 4;
  static constexpr float WarningFadeSeconds = 0.5f;

  std::string_view TypeName() const override { return "LoadingScreen"; }
  void WriteState(platform::StateWriter& state) const override;

  // Its wording and its starting opacity (transparent) are scene content.
  platform::WeakRef<platform::Text> internetWarning;

 protected:
  void Start() override;

 private:
  void ShowWarning();

  bool warningShown = false;
};

}  // namespace touchline
