#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/SingletonComponent.h"

namespace touchline::ARPortalSubmodule {

// The AR portal's analytics bridge: it takes the same calls as the forwarding bridge, and the
// portal's vocabulary, but only writes each call to the log. It also offers the portal's way
// back to the host.
class NativeAnalytics : public platform::SingletonComponent<NativeAnalytics> {
 public:
  static constexpr const char* DefaultAnalyticsPackage =
      "com.quellix.sarnafacepaintar.analytics.ARNativeAnalyticsService";
  static constexpr const char* DefaultDispatcherClass =
      "com.quellix.sarnafacepaintar.player.LumoDispatcherActivity";

  std::string AndroidNativeAnalyticsPackageName = DefaultAnalyticsPackage;
  std::string LumoDispatcherClass = DefaultDispatcherClass;

  std::string AR_FEATURE_NAME;
  std::string AR_GAME_LANDING = "AR_GAME_LANDING";
  std::string AR_GAME_LANDING_KEY;
  std::string AR_GAME_ONBOARDING = "AR_GAME_ONBOARDING";
  std::string AR_GAME_ONBOARDING_KEY;
  std::string AR_GAME_LOGIN = "AR_GAME_LOGIN";
  std::string AR_GAME_LOGIN_KEY;
  std::string STAR_GAME = "START_GAME";
  std::string BUTTON_CLICK = "BUTTON_CLICK";
  std::string AR_GAME_PLAY = "AR_GAME_PLAY";
  std::string AR_GAME_PLAY_KEY;
  std::string AR_GAME_SCORE = "AR_GAME_SCORE";
  std::string AR_GAME_SCORE_KEY;
  std::string AR_PLAY_AGAIN = "AR_PLAY_AGAIN";
  std::string LEAVE_GAME = "LEAVE_GAME";
  std::string OFFICIAL_RULES = "OFFICIAL_RULES";
  std::string SESSION_KEY;
  std::string SESSION_KEY2;
  std::string SESSION_KEY3;

  bool debug = true;

  // Returns the page key, which is always empty.
  std::string PageStart(std::string_view resourceMajor, std::string_view resourceMinor = {});
  void TrackCustomWithResource(std::string_view typeMajor, std::string_view typeMinor,
                               std::string_view resourceMajor, std::string_view resourceMinor);
  void TrackCustom(std::string_view typeMajor, std::string_view typeMinor);
  void PageEnd(std::string_view key);

  // Closes the host's portal activity (on the phone platform: quitLumoActivity() on a new
  // instance of the dispatcher activity class), then asks the engine to quit. Nothing in the
  // module calls it; the host's own code may.
  void exitLumo();

  std::string_view TypeName() const override { return "ARPortalSubmodule.NativeAnalytics"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;
};

}  // namespace touchline::ARPortalSubmodule
