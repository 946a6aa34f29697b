/*
 * Checks two analytics bridges against a host that records each call made to it. The forwarding
 * bridge turns a page or tracking operation into a host intent and starts it on a fresh
 * dispatcher, unless debug is on or the host is the desktop one; the portal bridge only writes to
 * the log. Tests store preferences first, then start a bridge for one tick, call it and read the
 * recorded calls or the log. The order of recorded calls matters, because handles and indexes are
 * checked by position.
 */
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "module/launch/NativeAnalytics.h"
#include "module/portal/NativeAnalytics.h"
#include "platform/host/HostConnection.h"
#include "platform/host/RecordingHostBridge.h"

namespace touchline::testing {
namespace {

using platform::HostValue;
using Call = platform::RecordingHostBridge::Call;

class AnalyticsBridgeTest : public LaunchFixture {
 protected:
  // The initialiser runs after the base fixture is built, so the runtime that InstallHost reaches
  // into already exists. The test shares ownership of the recorder and can read its calls even
  // after another bridge takes its place in the context.
  std::shared_ptr<platform::RecordingHostBridge> host = InstallHost();

  std::shared_ptr<platform::RecordingHostBridge> InstallHost() {
    auto bridge = std::make_shared<platform::RecordingHostBridge>();
    runtime.GetContext().Get<platform::HostConnection>().bridge = bridge;
    return bridge;
  }
  template <class Bridge>
  Bridge& Started() {
    // Preferences have to be stored before this call, because the tests expect the bridge to have
    // read them when the tick returns. Each call adds the component to a newly made object, so two
    // bridges can run in one test.
    auto& bridge = Make("Analytics").AddComponent<Bridge>();
    Tick();
    return bridge;
  }
};

// One stored word with the flag each bridge should end up with. There are two expectations because
// the bridges differ when the key is missing: the forwarding one ends with false, the portal one
// with true.
struct DebugCase {
  const char* name;
  std::optional<std::string> stored;  // nothing: the key is missing
  bool forwardingDebug;               // what the forwarding bridge reads
  bool portalDebug;                   // what the portal bridge reads
};

class DebugWord : public AnalyticsBridgeTest, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugWord, IsReadAsTheBooleanItSpells) {
  if (GetParam().stored) Preferences().SetString("analyticsDebug", *GetParam().stored);
  Preferences().SetString("lumo_analytics_package", "host.Analytics");
  EXPECT_EQ(Started<NativeAnalytics>().debug, GetParam().forwardingDebug);
  EXPECT_EQ(Started<ARPortalSubmodule::NativeAnalytics>().debug, GetParam().portalDebug);
}

// Case and surrounding blanks do not count, so "  false \t" reads as false. A word that spells
// neither boolean, such as "yes", leaves both flags true.
INSTANTIATE_TEST_SUITE_P(Words, DebugWord,
                         ::testing::Values(DebugCase{"capitals", "TRUE", true, true},
                                           DebugCase{"blanksAround", "  false \t", false, false},
                                           DebugCase{"mixedCase", "FaLsE", false, false},
                                           DebugCase{"otherWord", "yes", true, true},
                                           DebugCase{"missingKey", std::nullopt, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Both class names are stored, yet the defaults are expected: a debug word that cannot be read
// keeps the stored names from being applied.
TEST_F(AnalyticsBridgeTest, AWordThatIsNoBooleanKeepsTheBuiltInClassNames) {
  Preferences().SetString("analyticsDebug", "maybe");
  Preferences().SetString("lumo_analytics_package", "host.Analytics");
  Preferences().SetString("lumo_dispatcher_activity", "host.Dispatcher");
  auto& bridge = Started<NativeAnalytics>();
  EXPECT_EQ(bridge.AndroidNativeAnalyticsPackageName, NativeAnalytics::DefaultAnalyticsPackage);
  EXPECT_EQ(bridge.AndroidLumoDispatcherClass, NativeAnalytics::DefaultDispatcherClass);
}

TEST_F(AnalyticsBridgeTest, ForwardingBridgeBuildsIntentsAndStartsThemOnNewDispatchers) {
  Preferences().SetString("analyticsDebug", "false");
  Preferences().SetString("lumo_analytics_package", "host.Analytics");
  Preferences().SetString("lumo_dispatcher_activity", "host.Dispatcher");
  auto& bridge = Started<NativeAnalytics>();
  EXPECT_EQ(bridge.PageStart("AR_LANDING", ""), "");
  bridge.TrackCustomWithResource("BUTTON_CLICK", "ENTER", "AR_LANDING", "");
  bridge.PageEnd("key");

  const auto& calls = host->Calls();
  // Three operations with four host calls each: fetch the activity, build the intent, make a
  // dispatcher, start the intent.
  ASSERT_EQ(calls.size(), 12u);
  const HostValue activity = HostValue::Object(platform::RecordingHostBridge::ActivityHandle);
  // Checks the four calls recorded from index `at` on. The arguments are taken by value because
  // the activity, which comes first in each builder call, is inserted in front of them.
  auto expectTriple = [&](std::size_t at, const char* builder, std::vector<HostValue> args) {
    EXPECT_EQ(calls[at].kind, Call::Kind::CurrentActivity);
    EXPECT_EQ(calls[at + 1].kind, Call::Kind::Static);
    EXPECT_EQ(calls[at + 1].className, "host.Analytics");
    EXPECT_EQ(calls[at + 1].method, builder);
    args.insert(args.begin(), activity);
    EXPECT_EQ(calls[at + 1].arguments, args);
    EXPECT_EQ(calls[at + 2].kind, Call::Kind::NewInstance);
    EXPECT_EQ(calls[at + 2].className, "host.Dispatcher");
    EXPECT_EQ(calls[at + 3].kind, Call::Kind::Method);
    EXPECT_EQ(calls[at + 3].method, "startIntent");
    // The intent the builder returned goes, unread, to the dispatcher instance made for it.
    EXPECT_EQ(calls[at + 3].target, calls[at + 2].result);
    EXPECT_EQ(calls[at + 3].arguments, (std::vector<HostValue>{calls[at + 1].result}));
    EXPECT_NE(calls[at + 1].result, calls[at + 2].result);
  };
  expectTriple(0, "getIntentForStartPageView",
               {HostValue::String("AR_LANDING"), HostValue::String("")});
  expectTriple(4, "getIntentForTrackCustomWithResource",
               {HostValue::String("BUTTON_CLICK"), HostValue::String("ENTER"),
                HostValue::String("AR_LANDING"), HostValue::String("")});
  // The key given to PageEnd does not reach the host: the activity is the builder's sole argument,
  // and the key appears just in the log.
  expectTriple(8, "getIntentForEndPageView", {});
  EXPECT_TRUE(logged.Contains("PageEnd key"));
}

TEST_F(AnalyticsBridgeTest, IntentGoesToTheInstanceMadeForIt) {
  Preferences().SetString("analyticsDebug", "false");
  auto& bridge = Started<NativeAnalytics>();
  bridge.PageStart("AR_LANDING", "");
  const auto& calls = host->Calls();
  // A single page start gives four calls, so index 3 is the startIntent call.
  ASSERT_EQ(calls.size(), 4u);
  const std::uint64_t intent = 2;      // the first object after the activity
  const std::uint64_t dispatcher = 3;  // made after the intent
  EXPECT_EQ(calls[3].target, HostValue::Object(dispatcher));
  EXPECT_EQ(calls[3].arguments, (std::vector<HostValue>{HostValue::Object(intent)}));
}

TEST_F(AnalyticsBridgeTest, NothingIsForwardedInDebugOrOffThePhone) {
  Preferences().SetString("analyticsDebug", "true");
  Started<NativeAnalytics>().PageStart("AR_LANDING", "");
  EXPECT_TRUE(host->Calls().empty());
  EXPECT_TRUE(logged.Contains("PageStart AR_LANDING"));

  Preferences().SetString("analyticsDebug", "false");
  // Swaps the recorder for the desktop bridge before the next component starts. The fixture still
  // holds the recorder, whose call list has to stay empty.
  runtime.GetContext().Get<platform::HostConnection>().bridge =
      std::make_shared<platform::DesktopHostBridge>();
  auto& desktop = Started<NativeAnalytics>();
  // With debug off, it is the desktop host and not the flag that stops the forwarding.
  EXPECT_FALSE(desktop.debug);
  desktop.TrackCustomWithResource("V", "", "AR_LANDING", "");
  EXPECT_TRUE(host->Calls().empty());
}

TEST_F(AnalyticsBridgeTest, FailingHostCallEndsOnlyThatOperation) {
  Preferences().SetString("analyticsDebug", "false");
  // The failure is set by method name, so the builder of the page end, which has another name,
  // still works.
  host->FailMethod("getIntentForStartPageView");
  auto& bridge = Started<NativeAnalytics>();
  bridge.PageStart("AR_LANDING", "");
  bridge.PageEnd("");
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "getIntentForStartPageView"));
  // The failed page start made no dispatcher; the page end went through.
  ASSERT_EQ(host->Calls().size(), 2u + 4u);
  EXPECT_EQ(host->Calls().back().method, "startIntent");
}

TEST_F(AnalyticsBridgeTest, PortalBridgeOnlyLogs) {
  // Debug is off, the setting under which the forwarding bridge would call the host, so the empty
  // call list below belongs to the portal bridge itself.
  Preferences().SetString("analyticsDebug", "false");
  auto& portal = Started<ARPortalSubmodule::NativeAnalytics>();
  EXPECT_EQ(portal.PageStart("AR_PORTAL_MAIN_CAMERA_VIEW"), "");
  portal.TrackCustom("AR_PORTAL", "LOADING_ASSETS");
  portal.TrackCustomWithResource("V", "", "AR_PORTAL_VIDEO", "https://v.example/a.mp4");
  portal.PageEnd("");
  EXPECT_TRUE(host->Calls().empty());
  EXPECT_TRUE(logged.Contains("TrackCustom AR_PORTAL LOADING_ASSETS"));
  EXPECT_EQ(portal.STAR_GAME, "START_GAME");
}

}  // namespace
}  // namespace touchline::testing
