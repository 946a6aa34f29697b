/*
 * Logs each analytics event and, when allowed, passes it to the host as an intent. The tracking
 * calls share one path: write the log line, ask Forwarding(), then let Forward() build the intent
 * and start it. Start() reads the settings behind both steps; until it has run, debug is still
 * true and events are only logged. Host failures end in the log and are not passed on to the
 * caller.
 */
#include "module/launch/NativeAnalytics.h"

#include "module/launch/AnalyticsLogLine.h"
#include "module/launch/BooleanWord.h"
#include "platform/host/HostConnection.h"
#include "platform/storage/Stores.h"

namespace touchline {

void NativeAnalytics::Start() {
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  if (!preferences) return;
  // A word that is no boolean leaves debug on and the built-in class names.
  const auto parsed = ParseBooleanWord(preferences->GetString("analyticsDebug", "false"));
  if (!parsed) return;
  // A missing analyticsDebug reads as "false", so with a preferences store forwarding is on unless
  // the setting says otherwise.
  debug = *parsed;
  AndroidNativeAnalyticsPackageName =
      preferences->GetString("lumo_analytics_package", DefaultAnalyticsPackage);
  AndroidLumoDispatcherClass =
      preferences->GetString("lumo_dispatcher_activity", DefaultDispatcherClass);
}

// Forward() dereferences the bridge without a check, so it may be called only after this has
// returned true.
bool NativeAnalytics::Forwarding() const {
  if (debug) return false;
  auto& host = GetRuntime().GetContext().Get<platform::HostConnection>();
  return host.bridge && host.bridge->IsPhonePlatform();
}

void NativeAnalytics::Forward(std::string_view builder, std::vector<std::string_view> strings) {
  platform::HostBridge& host = *GetRuntime().GetContext().Get<platform::HostConnection>().bridge;
  const platform::HostValue activity = host.CurrentActivity();
  if (activity.Failed()) {
    GetLog().Error("[NativeAnalytics] no current activity: " + activity.text);
    return;
  }
  // The activity goes ahead of the event's strings: PageStart passes three arguments in all,
  // TrackCustomWithResource five and PageEnd only the activity.
  std::vector<platform::HostValue> arguments{activity};
  for (std::string_view s : strings)
    arguments.push_back(platform::HostValue::String(std::string(s)));
  // The builder is the name of a static method on the analytics class; the intent it returns is
  // what startIntent gets below.
  const platform::HostValue intent =
      host.CallStatic(AndroidNativeAnalyticsPackageName, builder, arguments);
  if (intent.Failed()) {
    GetLog().Error("[NativeAnalytics] " + std::string(builder) + " failed: " + intent.text);
    return;
  }
  const platform::HostValue dispatcher = host.NewInstance(AndroidLumoDispatcherClass);
  if (dispatcher.Failed()) {
    GetLog().Error("[NativeAnalytics] no dispatcher activity: " + dispatcher.text);
    return;
  }
  const platform::HostValue started = host.CallMethod(dispatcher, "startIntent", {intent});
  if (started.Failed()) GetLog().Error("[NativeAnalytics] startIntent failed: " + started.text);
}

std::string NativeAnalytics::PageStart(std::string_view resourceMajor,
                                       std::string_view resourceMinor) {
  GetLog().Info(AnalyticsLogLine("PageStart", {resourceMajor, resourceMinor}));
  if (Forwarding()) Forward("getIntentForStartPageView", {resourceMajor, resourceMinor});
  return {};
}

void NativeAnalytics::TrackCustomWithResource(std::string_view typeMajor,
                                              std::string_view typeMinor,
                                              std::string_view resourceMajor,
                                              std::string_view resourceMinor) {
  GetLog().Info(AnalyticsLogLine("TrackCustomWithResource",
                                 {typeMajor, typeMinor, resourceMajor, resourceMinor}));
  if (Forwarding()) {
    Forward("getIntentForTrackCustomWithResource",
            {typeMajor, typeMinor, resourceMajor, resourceMinor});
  }
}

// The key goes to the log only; the host call carries no strings.
void NativeAnalytics::PageEnd(std::string_view key) {
  GetLog().Info(AnalyticsLogLine("PageEnd", {key}));
  if (Forwarding()) Forward("getIntentForEndPageView", {});
}

}  // namespace touchline
