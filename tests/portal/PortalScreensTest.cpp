/*
 * Exercises the portal's start-up screens, its exit path and its vector-string reader, with
 * simulated time moved on by Tick and RunFor. SetUp puts stores and settings into the runtime's
 * context before Open builds the scene from them. Onboarding tests then set a model with Configure
 * and raise the downloader's event through StartOnboarding, in that order. Results are read back
 * from scene components, the captured log or a recording host bridge. The vector-string test needs
 * no scene and runs on a log of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/common/Settings.h"
#include "module/portal/Config.h"
#include "module/portal/HintScreen.h"
#include "module/portal/ImageDownloader.h"
#include "module/portal/LoadingScreen.h"
#include "module/portal/NativeAnalytics.h"
#include "module/portal/OnboardingScreen.h"
#include "module/portal/VectorString.h"
#include "module/portal/scene/PortalScene.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/host/HostConnection.h"
#include "platform/host/RecordingHostBridge.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/net/LoopbackServer.h"
#include "tests/portal/SceneObjects.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using namespace ARPortalSubmodule;

// The portal scene as the program builds it, on stores in a temporary folder. Its
// configuration URL leads nowhere, so each test gives the panels what it needs itself.
class PortalScreensTest : public RuntimeFixture {
 protected:
  TempFolder folder;

  void SetUp() override {
    auto& stores = runtime.GetContext().Get<platform::Stores>();
    std::string error;
    stores.preferences = platform::PreferenceStore::Open(folder.Path(), &error);
    stores.saves = platform::SaveStore::Open(folder.Path(), &error);
    // A fatal failure here keeps the test body from running, so no test goes on with a null store.
    ASSERT_TRUE(stores.preferences && stores.saves) << error;
    Settings settings;
    settings.portalConfigUrl =
        "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/portal-config.json";
    // Replaces the whole settings object, so every setting except the URL has its default value.
    runtime.GetContext().Get<Settings>() = settings;
  }

  // Registration has to come before the load, which looks the scene up by its index. The Tick
  // gives the new scene one frame before a test touches it.
  void Open() {
    runtime.RegisterScene(scenes::Portal, "Portal", scenes::BuildPortalScene);
    runtime.LoadSceneNow(scenes::Portal);
    Tick();
  }
  // Reaches active objects only, and ends the test binary when the object or its component is
  // missing, so callers use the reference unchecked.
  template <class T>
  T& Find(std::string_view name) {
    return FindInScene<T>(runtime, name);
  }
  // As the flow does once the start-up pictures are in: the loading panel goes, onboarding
  // begins.
  void StartOnboarding() { Find<ImageDownloader>("ImageDownloader").AllImagesDownloaded.Raise(); }
  // Overwrites the whole model, so anything a test put there earlier is lost and only the
  // instructions flag differs from the defaults.
  void Configure(bool instructionsActive) {
    ConfigModel model;
    model.portal.instructions.isActive = instructionsActive;
    Config::Instance(runtime)->ConfigModel = model;
  }
  // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre: (10, 20) and (30,
  // 60) give (20, 40).
  platform::Vector2 CentreOf(std::string_view name) {
    const auto corners = Find<platform::RectTransform>(name).WorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // Press and release are both given before the single Tick, so the whole tap falls within one
  // frame.
  void Tap(platform::Vector2 at) {
    runtime.GetInput().PointerDownAt(at);
    runtime.GetInput().PointerUpAt(at);
    Tick();
  }
  // Keeps messages in which "Page" directly follows the closing bracket of the log tag, in the
  // order they were logged. Other analytics calls, such as custom events, drop out.
  std::vector<std::string> PageCalls() const {
    std::vector<std::string> calls;
    for (const auto& line : logged.Lines()) {
      if (line.message.find("] Page") != std::string::npos) calls.push_back(line.message);
    }
    return calls;
  }
};

TEST_F(PortalScreensTest, OnboardingWithoutInstructionsMovesOnAtThreeSecondsWithoutATap) {
  Open();
  Configure(false);
  auto& onboarding = Find<OnboardingScreen>("OnboardingScreen");
  int next = 0;
  onboarding.Next.Subscribe(onboarding, [&] { ++next; });
  // Drops what opening the scene logged, so the page calls compared below start with onboarding.
  logged.Clear();
  StartOnboarding();
  // The two runs bracket the three-second mark: nothing has happened at 2.9, and everything has by
  // 3.1.
  RunFor(2.9);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(onboarding.CurrentStep(), OnboardingScreen::Step::Splash);
  RunFor(0.2);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(onboarding.CurrentStep(), OnboardingScreen::Step::Done);
  EXPECT_FALSE(Find<platform::CanvasGroup>("OnboardingScreen").Interactable());
  EXPECT_EQ(PageCalls(),
            (std::vector<std::string>{"[NativeAnalytics] PageStart AR_PORTAL_SPLASH_SCREEN ",
                                      "[NativeAnalytics] PageEnd ",
                                      "[NativeAnalytics] PageStart AR_PORTAL_MAIN_CAMERA_VIEW "}));
  // One more second shows that Next is not raised again and gives the panel time to fade out. It
  // stopped taking input above, before the fade was checked.
  RunFor(1);
  EXPECT_EQ(next, 1);
  EXPECT_NEAR(Find<platform::CanvasGroup>("OnboardingScreen").Alpha(), 0, 1e-6f);
}

TEST_F(PortalScreensTest, TapDuringTheSplashLandsOnTheSplashAndNotOnNext) {
  Open();
  Configure(true);
  auto& onboarding = Find<OnboardingScreen>("OnboardingScreen");
  int next = 0;
  onboarding.Next.Subscribe(onboarding, [&] { ++next; });
  StartOnboarding();
  RunFor(1);
  const platform::Vector2 button = CentreOf("NextButton");
  // The splash lies over the button, so the ray stops there and the tap below cannot reach Next.
  const platform::Object* hit = runtime.GetSystem<platform::UiSystem>().RaycastAt(button);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Name(), "Splash");
  Tap(button);
  EXPECT_EQ(next, 0);

  // With the first second and the tap's frame this comes to a little over 3.3 seconds: past the
  // splash, with its picture faded out.
  RunFor(2.3);
  EXPECT_EQ(onboarding.CurrentStep(), OnboardingScreen::Step::Instructions);
  EXPECT_NEAR(Find<platform::RawImage>("Splash").Alpha(), 0, 1e-6f);
  // The same screen point as before now reaches the button, since the splash no longer takes the
  // tap.
  Tap(button);
  EXPECT_EQ(next, 1) << "the instructions wait for Next";
  EXPECT_EQ(onboarding.CurrentStep(), OnboardingScreen::Step::Done);
}

TEST_F(PortalScreensTest, ConnectionWarningFadesInFromFourSecondsAndIsOpaqueAtFourAndAHalf) {
  Open();
  const double start = runtime.Time();
  const auto& warning = Find<platform::Text>("InternetWarning");
  EXPECT_EQ(Find<platform::Text>("Loading").Value(), "Loading...");
  EXPECT_EQ(warning.Value(),
            "Slow or no internet connection. Please, check your internet settings.");
  // Steps to a time measured from start, so successive calls do not add up. The 1e-9 absorbs
  // rounding in the summed 0.05 steps, which could otherwise cost one tick too many.
  const auto until = [&](double t) {
    while (runtime.Time() + 1e-9 < start + t) Tick(0.05);
  };
  until(3.95);
  EXPECT_EQ(warning.Alpha(), 0);
  until(4.25);
  EXPECT_GT(warning.Alpha(), 0);
  EXPECT_LT(warning.Alpha(), 1);
  until(4.5);
  EXPECT_FLOAT_EQ(warning.Alpha(), 1);
}

TEST_F(PortalScreensTest, EightFrameHintCyclesEveryEightTenthsOfASecond) {
  Open();
  auto& hint = Find<HintScreen>("HintScreen");
  ASSERT_EQ(hint.sprites.size(), 8u);
  const auto& icon = Find<platform::Image>("Icon");
  std::vector<double> firstFrameShown;
  std::vector<std::string> order;
  // A hundred steps of 0.02 make two seconds, or two and a half cycles of 0.8, enough to see the
  // first frame return.
  for (int step = 0; step < 100; ++step) {
    const std::string& shown = icon.GetSprite()->name;
    // Records a sprite only when it changes; each is shown for several ticks.
    if (order.empty() || order.back() != shown) {
      order.push_back(shown);
      if (shown == "scanning-0") firstFrameShown.push_back(runtime.Time());
    }
    Tick(0.02);
  }
  ASSERT_GE(order.size(), 9u);
  // Nine entries cover a full cycle and the wrap: entry 8 is scanning-0 again.
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(order[i], "scanning-" + std::to_string(i % 8));
  ASSERT_GE(firstFrameShown.size(), 2u);
  // A change is seen only at a tick, so the measured cycle may be off by one step of 0.02.
  EXPECT_NEAR(firstFrameShown[1] - firstFrameShown[0], 0.8, 0.021);

  hint.StopAnimation();
  const std::string stopped = icon.GetSprite()->name;
  // Half a second would be five frames of a running animation.
  RunFor(0.5);
  EXPECT_EQ(icon.GetSprite()->name, stopped);
  EXPECT_FALSE(hint.IsAnimating());
}

TEST_F(PortalScreensTest, ExitLumoQuitsTheHostsActivityThenTheModule) {
  auto host = std::make_shared<platform::RecordingHostBridge>();
  runtime.GetContext().Get<platform::HostConnection>().bridge = host;
  // Names the host class that the exit is expected to instantiate.
  runtime.GetContext().Get<platform::Stores>().preferences->SetString("lumo_dispatcher_package",
                                                                      "host.PortalDispatcher");
  Open();
  // Leaves only the calls made by the exit itself to be counted.
  host->Clear();
  Find<NativeAnalytics>("NativeAnalytics").exitLumo();
  using Kind = platform::RecordingHostBridge::Call::Kind;
  const auto& calls = host->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::NewInstance);
  EXPECT_EQ(calls[0].className, "host.PortalDispatcher");
  EXPECT_EQ(calls[1].kind, Kind::Method);
  EXPECT_EQ(calls[1].method, "quitLumoActivity");
  EXPECT_TRUE(calls[1].arguments.empty());
  EXPECT_EQ(calls[1].target.kind, platform::HostValue::Kind::Object);
  EXPECT_NE(calls[1].target.handle, platform::RecordingHostBridge::ActivityHandle)
      << "on the new instance, not the activity";
  EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(PortalScreensTest, ExitLumoQuitsEvenWhenTheHostCannotBeReached) {
  auto host = std::make_shared<platform::RecordingHostBridge>();
  host->FailMethod("quitLumoActivity");
  runtime.GetContext().Get<platform::HostConnection>().bridge = host;
  Open();
  Find<NativeAnalytics>("NativeAnalytics").exitLumo();
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "quitLumoActivity failed"));
  EXPECT_TRUE(runtime.QuitRequested());

  runtime.GetContext().Get<platform::HostConnection>().bridge =
      std::make_shared<platform::DesktopHostBridge>();
  // Without this, the error from the failed call above would still match. The quit request is
  // already set by now, so this second part checks the log alone.
  logged.Clear();
  Find<NativeAnalytics>("NativeAnalytics").exitLumo();
  EXPECT_FALSE(logged.Contains(platform::Log::Level::Error, "quitLumoActivity"))
      << "the desktop has no host classes to call";
}

TEST(PortalVectorStrings, ReadWithTheSharedHelperAndLoggedWhenNoVector) {
  platform::Log log;
  platform::LogCapture captured(log);
  struct Case {
    const char* text;
    std::optional<platform::Vector3> expected;
  };
  // Parts after the third are ignored and spaces around numbers are allowed, while too few parts
  // or a part that is no number gives no vector.
  for (const Case& c :
       {Case{"2,3,4,5", platform::Vector3{2, 3, 4}}, Case{"1 , 2 , 3", platform::Vector3{1, 2, 3}},
        Case{"0, 90.5, 0", platform::Vector3{0, 90.5f, 0}}, Case{"1,2", std::nullopt},
        Case{"1,x,3", std::nullopt}, Case{"", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    captured.Clear();
    const auto read = ReadVectorString(c.text, "skydomeScale", log);
    // Fatal on a mismatch, so c.expected surely holds a value wherever read does below.
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
      EXPECT_EQ(read->x, c.expected->x);
      EXPECT_EQ(read->y, c.expected->y);
      EXPECT_EQ(read->z, c.expected->z);
    }
    // The error line must appear exactly when no vector was read, and must carry the field name
    // passed in.
    EXPECT_EQ(captured.Contains(platform::Log::Level::Error, "[Config] skydomeScale: "), !read);
  }
}

}  // namespace
}  // namespace touchline::testing
