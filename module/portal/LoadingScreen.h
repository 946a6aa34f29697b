#pragma once

#include <string_view>

#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Task.h"

namespace touchline::platform {
class Text;
}

namespace touchline::ARPortalSubmodule {

// The portal's loading panel, shown from scene start until the start-up pictures are in. After
// a few seconds it warns about the connection, whether or not loading has finished by then.
class LoadingScreen : public GameScreen {
 public:
  static constexpr const char* LoadingText = "Loading...";
  static constexpr const char* InternetWarningText =
      "Slow or no internet connection. Please, check your internet settings.";
  static constexpr double WarningDelaySeconds = 4;
  static constexpr float WarningFadeSeconds = 0.5f;

  // Set in the scene; the warning starts transparent.
  platform::Text* internetWarning = nullptr;
  platform::Text* loading = nullptr;

  std::string_view TypeName() const override { return "ARPortalSubmodule.LoadingScreen"; }

 protected:
  void Start() override;

 private:
  platform::Task ShowWarningLater();
};

}  // namespace touchline::ARPortalSubmodule
