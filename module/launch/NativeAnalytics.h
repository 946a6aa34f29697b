#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/SingletonComponent.h"

namespace touchline {

// Forwards analytics events to the host's analytics service: on the phone platform it asks the
// service class for an intent and hands it to a new dispatcher activity's startIntent.
class NativeAnalytics : public platform::SingletonComponent<NativeAnalytics> {
 public:
  static constexpr const char* DefaultAnalyticsPackage =
      "com.quellix.sarnafacepaintar.analytics.ARNativeAnalyticsService";
  static constexpr const char* DefaultDispatcherClass =
      "com.quellix.sarnafacepaintar.LumoDispatcherActivity";

  std::string AndroidNativeAnalyticsPackageName = DefaultAnalyticsPackage;
  std::string AndroidLumoDispatcherClass = DefaultDispatcherClass;
  bool debug = true;

  // Returns the page key, which is always empty.
  std::string PageStart(std::string_view resourceMajor, std::string_view resourceMinor);
  void TrackCustomWithResource(std::string_view typeMajor, std::string_view typeMinor,
                               std::string_view resourceMajor, std::string_view resourceMinor);
  void PageEnd(std::string_view key);

  std::string_view TypeName() const override { return "NativeAnalytics"; }

 protected:
  void Start() override;

 private:
  bool Forwarding() const;
  void Forward(std::string_view builder, std::vector<std::string_view> strings);
};

}  // namespace touchline
