/*
 * Opens the portal scene on the reference server and follows it from the loading panel to the
 * scanning hint, then opens it a second time to see the pictures come from the cache. Both tests
 * wait for the downloader or the onboarding to reach a state and then read panels, materials and
 * log lines. The scene is created by Open, so objects can be looked up and events subscribed to
 * only after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/common/ImageCache.h"
#include "module/portal/HintScreen.h"
#include "module/portal/OnboardingScreen.h"
#include "module/portal/scene/PortalScene.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "tests/portal/PortalFixture.h"
#include "tests/portal/SceneObjects.h"

namespace touchline::testing {
namespace {

using ARPortalSubmodule::OnboardingScreen;

// The portal scene against the reference server, as a person opening it sees it.
class PortalSceneTest : public PortalFixture {
 protected:
  void Open() { OpenPortalScene(runtime); }
  template <class T>
  T& Find(std::string_view name) {
    return FindInScene<T>(runtime, name);
  }
  float Opacity(std::string_view panel) { return Find<platform::CanvasGroup>(panel).Alpha(); }
  OnboardingScreen::Step Step() { return Find<OnboardingScreen>("OnboardingScreen").CurrentStep(); }
};

// Splash ends by time, instructions only by the user. The test therefore waits past the first and
// lingers on the second before it presses Next.
TEST_F(PortalSceneTest, LoadingThenSplashThenInstructionsUntilNextThenTheScanningHint) {
  Open();
  Tick();
  EXPECT_EQ(Opacity("LoadingScreen"), 1);
  EXPECT_EQ(Step(), OnboardingScreen::Step::NotStarted);
  ASSERT_TRUE(RunUntil([&] { return Step() == OnboardingScreen::Step::Splash; }));
  EXPECT_EQ(Downloader().ImageDownloaded, PortalConfig().ConfigModel->portal.totalNumberOfImages);
  EXPECT_EQ(Assets().size(), 9u) << "every start-up picture of the document";
  // Each texture is also stored under a key made from its address; the second test depends on
  // finding these entries again.
  for (const auto& [url, texture] : Assets()) {
    EXPECT_TRUE(saves->Exists(ImageCache::KeyFor(url))) << url;
  }
  RunFor(0.6);
  EXPECT_EQ(Opacity("LoadingScreen"), 0);
  const auto& splash = Find<platform::RawImage>("Splash");
  ASSERT_NE(splash.Texture(), nullptr);
  EXPECT_EQ(splash.Texture()->name, PortalConfig().ConfigModel->portal.splash.url);
  EXPECT_EQ(splash.Alpha(), 1);

  // With the 0.6 s above this makes 3.4 s since the splash was seen, enough for it to give way to
  // the instructions.
  RunFor(2.8);
  EXPECT_EQ(Step(), OnboardingScreen::Step::Instructions);
  EXPECT_EQ(Opacity("OnboardingScreen"), 1) << "the instructions wait for Next";
  EXPECT_EQ(Find<platform::RawImage>("Instructions").Texture()->name,
            PortalConfig().ConfigModel->portal.instructions.url);
  RunFor(5);
  EXPECT_EQ(Step(), OnboardingScreen::Step::Instructions);

  // Raises the button's event directly, so no touch position or hit test plays a part here.
  Find<platform::Button>("NextButton").Clicked.Raise();
  RunFor(0.6);
  EXPECT_EQ(Step(), OnboardingScreen::Step::Done);
  EXPECT_EQ(Opacity("OnboardingScreen"), 0);
  EXPECT_EQ(Opacity("HintScreen"), 1);
  EXPECT_TRUE(Find<ARPortalSubmodule::HintScreen>("HintScreen").IsAnimating());

  // The door is part of the portal, which waits inactive until it is placed.
  const platform::Material& door =
      FindInSceneAt<platform::MeshRenderer>(runtime, "PlanelessPortal/HexParent/PortalDoor")
          .GetMaterial();
  ASSERT_NE(door.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(door.GetTexture("_MainTex")->name, PortalConfig().ConfigModel->portal.portalDoor);
  // The keywords matter besides the textures: a shader variant reads the normal and metallic maps
  // only while its keyword is enabled.
  EXPECT_TRUE(door.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_TRUE(door.IsKeywordEnabled("_METALLICGLOSSMAP"));
  const platform::Material& dome = Find<platform::MeshRenderer>("SkyDome").GetMaterial();
  ASSERT_NE(dome.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(dome.GetTexture("_MainTex")->name, PortalConfig().ConfigModel->portal.skydomeImage);

  std::vector<std::string> analytics;
  // Keeps the analytics lines alone, in the order they were logged, so the comparison below checks
  // the sequence and not just that each was sent. The splash page starts and ends between two
  // starts of the camera page.
  for (const auto& line : logged.Lines()) {
    if (line.message.starts_with("[NativeAnalytics] ")) analytics.push_back(line.message);
  }
  EXPECT_EQ(analytics, (std::vector<std::string>{
                           "[NativeAnalytics] TrackCustomWithResource AR_PORTAL LOADING_ASSETS  ",
                           "[NativeAnalytics] TrackCustomWithResource AR_PORTAL ASSETS_LOADED  ",
                           "[NativeAnalytics] PageStart AR_PORTAL_MAIN_CAMERA_VIEW ",
                           "[NativeAnalytics] PageStart AR_PORTAL_SPLASH_SCREEN ",
                           "[NativeAnalytics] PageEnd ",
                           "[NativeAnalytics] PageStart AR_PORTAL_MAIN_CAMERA_VIEW ",
                           "[NativeAnalytics] TrackCustomWithResource AR_PORTAL SCANNING_SURFACE "
                           "AR_PORTAL_MAIN_CAMERA_VIEW "}));
}

// On a second start every picture comes from the cache while ConfigReady is handled, so the
// count must already be set then, or the loading panel would end before the last picture.
TEST_F(PortalSceneTest, CachedStartServesEveryPictureWithoutARequestAndCountsThemAll) {
  Open();
  // The first visit has to finish its downloads, since it is what fills the cache for the second.
  ASSERT_TRUE(RunUntil([&] { return Downloader().IsDownloadImageTiggred(); }));
  RunFor(0.5);
  Open();  // a second visit in the same run: the process-wide lookup starts empty again
  int countWhenDone = -1;
  // Subscribed after Open, which creates the objects, and before any frame runs, so the event
  // cannot pass unseen. The handler notes how many pictures were in at that moment; -1 would show
  // that it never ran.
  Downloader().AllImagesDownloaded.Subscribe(*runtime.FindObject("ImageDownloader"), [&] {
    countWhenDone = static_cast<int>(Assets().size());
  });
  // Starts at 99 because 0 is the expected answer: if the handler were never called, the check
  // would fail instead of passing by chance.
  std::size_t transfersAtReady = 99;
  PortalConfig().ConfigReady.Subscribe(*runtime.FindObject("Config"), [&] {
    transfersAtReady = runtime.GetSystem<platform::HttpClient>().ActiveTransfers();
  });
  ASSERT_TRUE(RunUntil([&] { return Downloader().IsDownloadImageTiggred(); }));
  EXPECT_EQ(countWhenDone, 9);
  // No transfer was open while ConfigReady was handled, and none has started a moment later, so
  // the pictures did not come over the network.
  EXPECT_EQ(transfersAtReady, 0u);
  RunFor(0.1);
  EXPECT_EQ(runtime.GetSystem<platform::HttpClient>().ActiveTransfers(), 0u);
  EXPECT_EQ(Step(), OnboardingScreen::Step::Splash);
}

}  // namespace
}  // namespace touchline::testing
