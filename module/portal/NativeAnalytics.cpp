/*
 * Turns each tracking call into one log line and sends nothing on to the host. Start takes the
 * debug flag and the two Java class names from the preferences, keeping the defaults where it
 * cannot. The page calls keep no state here: the caller holds the key from PageStart and hands it
 * back to PageEnd. exitLumo is the one method that reaches the host, through the dispatcher name
 * read at start.
 */
#include "module/portal/NativeAnalytics.h"

#include "module/launch/AnalyticsLogLine.h"
#include "module/launch/BooleanWord.h"
#include "platform/host/HostConnection.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"

namespace touchline::ARPortalSubmodule {

void NativeAnalytics::Start() {
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  if (!preferences) return;
  // Unlike the forwarding bridge, a missing value means debug.
  const auto parsed = ParseBooleanWord(preferences->GetString("analyticsDebug", "true"));
  // An unreadable word ends the setup here, so both class names keep their defaults as well as the
  // flag.
  if (!parsed) return;
  debug = *parsed;
  AndroidNativeAnalyticsPackageName =
      preferences->GetString("lumo_analytics_package", DefaultAnalyticsPackage);
  LumoDispatcherClass = preferences->GetString("lumo_dispatcher_package", DefaultDispatcherClass);
}

std::string NativeAnalytics::PageStart(std::string_view resourceMajor,
                                       std::string_view resourceMinor) {
  GetLog().Info(AnalyticsLogLine("PageStart", {resourceMajor, resourceMinor}));
  // Callers may store this and pass it to PageEnd, which then logs an empty key.
  return {};
}

void NativeAnalytics::TrackCustomWithResource(std::string_view typeMajor,
                                              std::string_view typeMinor,
                                              std::string_view resourceMajor,
                                              std::string_view resourceMinor) {
  GetLog().Info(AnalyticsLogLine("TrackCustomWithResource",
                                 {typeMajor, typeMinor, resourceMajor, resourceMinor}));
}

void NativeAnalytics::TrackCustom(std::string_view typeMajor, std::string_view typeMinor) {
  GetLog().Info(AnalyticsLogLine("TrackCustom", {typeMajor, typeMinor}));
}

void NativeAnalytics::PageEnd(std::string_view key) {
  GetLog().Info(AnalyticsLogLine("PageEnd", {key}));
}

void NativeAnalytics::exitLumo() {
  GetLog().Info("[NativeAnalytics] exitLumo");
  const std::shared_ptr<platform::HostBridge>& host =
      GetRuntime().GetContext().Get<platform::HostConnection>().bridge;
  // Without a bridge, or off the phone platform, only the quit request below is made.
  if (host && host->IsPhonePlatform()) {
    const platform::HostValue dispatcher = host->NewInstance(LumoDispatcherClass);
    if (dispatcher.Failed()) {
      GetLog().Error("[NativeAnalytics] no dispatcher activity: " + dispatcher.text);
    } else if (const platform::HostValue quit =
                   host->CallMethod(dispatcher, "quitLumoActivity", {});
               quit.Failed()) {
      GetLog().Error("[NativeAnalytics] quitLumoActivity failed: " + quit.text);
    }
  }
  // Reached on every path: a failed host call is logged but does not hold back the quit.
  GetRuntime().RequestQuit();
}

void NativeAnalytics::WriteState(platform::StateWriter& writer) const {
  writer.Field("debug", debug);
}

}  // namespace touchline::ARPortalSubmodule
