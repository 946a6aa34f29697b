/*
 * Checks how a requested picture travels from the cache or the server into the texture lookup, and
 * what is announced and counted on the way. Each test seeds the save store or sets up a server
 * reply, calls Request, runs frames until the work has ended, then compares the recorded events
 * with the lookup, the counters, the log and the cache. Pictures expected to come from the cache
 * use a port with no listener, so an unwanted request would leave an error in the log. TotalImages
 * has to be set before the requests in tests that judge completion, because the count is compared
 * with it.
 */
#include "module/portal/ImageDownloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/common/ImageCache.h"
#include "module/match/data/DataDispatcher.h"
#include "module/portal/OnboardingScreen.h"
#include "module/portal/ServerLoadImage.h"
#include "platform/net/HttpClient.h"
#include "platform/render/PictureBudget.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "tests/portal/PortalFixture.h"

namespace touchline::testing {
namespace {

using ARPortalSubmodule::ImageDownloader;

// A PNG of the given size with one pixel set to red. The encoded bytes stay small while the
// decoded size grows at four bytes a pixel, which the budget test relies on.
std::vector<std::uint8_t> SmallPng(int width, int height) {
  platform::Texture2D texture(width, height);
  texture.SetPixel(0, 0, {0xff, 0, 0, 0xff});
  return platform::EncodePng(texture);
}

// The downloader on its own, with the configuration holder, started.
class ImageDownloaderTest : public PortalFixture {
 protected:
  // URLs in the order they were announced, repeats kept, so tests can check both order and number.
  std::vector<std::string> announced;
  int allDownloaded = 0;

  // Leaves out the PortalMediator that BuildData adds, so no configuration flow runs beside the
  // test's own requests. The handlers are subscribed before the first Tick, so they are in place
  // when the components start.
  void SetUp() override {
    PortalFixture::SetUp();
    scene = &Make("Portal");
    scene->AddComponent<ARPortalSubmodule::Config>();
    scene->AddComponent<ImageDownloader>();
    Downloader().ImageDownloadingDone.Subscribe(
        *scene, [this](const std::string& url) { announced.push_back(url); });
    Downloader().AllImagesDownloaded.Subscribe(*scene, [this] { ++allDownloaded; });
    Tick();
  }

  std::size_t Transfers() { return runtime.GetSystem<platform::HttpClient>().ActiveTransfers(); }
  // Counts announcements since `announced` was last cleared, not since the last request. A failed
  // or refused picture announces nothing, so tests expecting those wait with Idle instead.
  bool Settled(std::size_t announcements) {
    return RunUntil([&] { return announced.size() >= announcements && Transfers() == 0; });
  }
  // Watches the task of the latest Request alone; earlier ones are covered just as far as they
  // still hold a transfer open.
  bool Idle() {
    return RunUntil([&] { return Transfers() == 0 && !runtime.GetTasks().IsRunning(lastTask); });
  }
  void Request(std::optional<std::string> url) {
    lastTask = Downloader().DownloadTexture2DFromURL(std::move(url));
  }

  platform::TaskId lastTask = 0;
};

TEST_F(ImageDownloaderTest, CachedPictureIsAnnouncedBeforeTheCallReturnsAndNothingIsRequested) {
  // Nothing listens there: a request would fail and show in the log.
  const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/door.png";
  saves->SaveBytes(ImageCache::KeyFor(url), SmallPng(3, 5));
  Downloader().TotalImages = 1;

  // No Tick follows before the assertions, so the announcement, the count and the lookup entry
  // must all come from inside this call.
  Request(url);
  ASSERT_EQ(announced, std::vector<std::string>{url});
  EXPECT_EQ(Transfers(), 0u);
  EXPECT_EQ(Downloader().ImageDownloaded, 1);
  EXPECT_EQ(allDownloaded, 1);
  ASSERT_TRUE(Assets().contains(url));
  EXPECT_EQ(Assets().at(url)->Width(), 3);
  EXPECT_EQ(Assets().at(url)->wrapMode, platform::TextureWrapMode::Clamp);
  // Gives a stray request time to fail and be logged before the log is searched.
  RunFor(0.2);
  EXPECT_FALSE(logged.Contains(platform::Log::Level::Error, url));
}

// Pictures of a few kilobytes on the wire that decode to megabytes each: what the run keeps of
// them stays within the picture budget, and each one refused is said once and not fetched.
TEST_F(ImageDownloaderTest, FortyBigHotspotPicturesStayWithinThePictureBudget) {
  auto& budget = runtime.GetContext().Get<platform::PictureBudget>();
  // 16 MiB, against 1024 * 1024 * 4 bytes = 4 MiB for each decoded picture: forty would need 160
  // MiB, and the three expected to stay take 12 MiB.
  budget.SetLimit(std::size_t{16} << 20);
  const std::vector<std::uint8_t> big = SmallPng(1024, 1024);  // 4 MiB decoded
  const std::string base = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hotspot-";
  std::vector<std::string> urls;
  for (int i = 0; i < 40; ++i) {
    urls.push_back(base + std::to_string(i) + ".png");
    saves->SaveBytes(ImageCache::KeyFor(urls.back()), big);
  }
  Downloader().TotalImages = 40;
  for (const std::string& url : urls) Request(url);
  ASSERT_TRUE(Idle());
  RunFor(0.1);

  EXPECT_EQ(Assets().size(), 3u) << "three fit beside each other";
  EXPECT_LE(budget.Held(), budget.Limit());
  EXPECT_EQ(Downloader().ImageDownloaded, 3);
  EXPECT_EQ(allDownloaded, 0);
  EXPECT_EQ(Transfers(), 0u);
  // Requests are made in index order, so pictures 0 to 2 take the room and the 37 from index 3 on
  // are refused. Refused ones are not counted, which leaves the total of 40 unreached and
  // completion unannounced.
  for (std::size_t i = 3; i < urls.size(); ++i) {
    std::size_t said = 0;
    for (const auto& line : logged.Lines()) {
      said += line.level == platform::Log::Level::Warning &&
              line.message.starts_with("[ImageDownloader] refused the picture " + urls[i] + ":");
    }
    EXPECT_EQ(said, 1u) << urls[i];
  }
  EXPECT_FALSE(logged.Contains(platform::Log::Level::Error, base)) << "nothing was fetched";

  // The next portal start lets this start's pictures go, and their memory with them.
  Make("NextPortal").AddComponent<ImageDownloader>();
  // The new component starts in this frame, and its start is what empties the lookup.
  Tick();
  EXPECT_TRUE(Assets().empty());
  EXPECT_EQ(budget.Held(), 0u);
}

TEST_F(ImageDownloaderTest, StartUpCountTakesEachUrlOnceHoweverOftenItIsRequested) {
  const std::string door = Picture("portal/door.png");
  const std::string sky = Picture("portal/sky.png");
  Downloader().TotalImages = 2;
  Request(door);
  Request(door);
  Request(sky);
  EXPECT_EQ(Transfers(), 2u) << "the second request waits for the first download";
  // Three announcements for two transfers: both requests for the door are answered, though it is
  // downloaded and counted once.
  ASSERT_TRUE(Settled(3));
  RunFor(0.1);
  EXPECT_EQ(Downloader().ImageDownloaded, 2);
  EXPECT_EQ(std::count(announced.begin(), announced.end(), door), 2);
  EXPECT_EQ(std::count(announced.begin(), announced.end(), sky), 1);
  EXPECT_EQ(allDownloaded, 1);
  EXPECT_TRUE(Downloader().IsDownloadImageTiggred());

  announced.clear();
  Request(door);
  EXPECT_EQ(announced, std::vector<std::string>{door}) << "a picture already there, at once";
  EXPECT_EQ(Downloader().ImageDownloaded, 2);
  RunFor(0.1);
  EXPECT_EQ(allDownloaded, 1);
  EXPECT_EQ(Lines(ImageDownloader::AllDownloadedMessage), 1u);
  EXPECT_TRUE(saves->Exists(ImageCache::KeyFor(door)));
}

TEST_F(ImageDownloaderTest, EmptyUrlIsAnnouncedAFrameLaterAndAnAbsentOneNever) {
  // With a total of 0 and nothing counted, a completion check would succeed at once, so
  // allDownloaded staying 0 shows that none was made.
  Downloader().TotalImages = 0;
  Request(std::nullopt);
  Request(std::string());
  EXPECT_TRUE(announced.empty());
  Tick();
  EXPECT_EQ(announced, std::vector<std::string>{""});
  RunFor(0.2);
  EXPECT_EQ(announced.size(), 1u);
  EXPECT_EQ(Downloader().ImageDownloaded, 0);
  EXPECT_EQ(allDownloaded, 0) << "neither makes the completion check";
}

TEST_F(ImageDownloaderTest, FailedPictureIsLoggedUncountedAndNeverCached) {
  server->SetFault("/files/img/portal/capture.png", server::Fault{server::FaultKind::Malformed});
  struct Case {
    const char* name;
    std::string url;
    const char* logged;
  };
  const Case cases[] = {
      {"missing picture", Picture("portal/none.png"), "404"},
      {"a page, not a picture", Serve("/page.png", "<html>sorry</html>", 200, "text/html"),
       "not a picture"},
      {"a cut picture", Picture("portal/capture.png"), "not a picture"},
  };
  // The count of 0 already matches this total, so the first failure's check announces completion;
  // the two later failures must not announce it again.
  Downloader().TotalImages = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Request(c.url);
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "- " + c.url));
    EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, c.logged));
    EXPECT_FALSE(Assets().contains(c.url));
    EXPECT_FALSE(saves->Exists(ImageCache::KeyFor(c.url)));
  }
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(Downloader().ImageDownloaded, 0);
  EXPECT_EQ(allDownloaded, 1) << "a failed download still makes the completion check";
}

TEST_F(ImageDownloaderTest, UnreadableCacheEntryIsReplacedByTheDownloadedPicture) {
  const std::string url = Picture("portal/generate.png");
  // Three bytes without a PNG signature: the entry exists but cannot be decoded, so the request
  // has to go on to the server and overwrite it.
  saves->SaveBytes(ImageCache::KeyFor(url), std::vector<std::uint8_t>{1, 2, 3});
  Request(url);
  ASSERT_TRUE(Settled(1));
  ASSERT_TRUE(Assets().contains(url));
  const auto cached = saves->LoadBytes(ImageCache::KeyFor(url));
  ASSERT_TRUE(cached);
  EXPECT_TRUE(platform::HasPngSignature(*cached));
}

TEST_F(ImageDownloaderTest, DownloadAbandonedBySwitchingOffDoesNotHoldUpTheNextRequest) {
  const std::string url = Picture("portal/header.png");
  // The 400 ms delay keeps the first answer pending while the object is switched off and on again.
  server->SetFault("/files/img/portal/header.png",
                   server::Fault{server::FaultKind::Delay, 200, std::chrono::milliseconds(400)});
  Request(url);
  Tick();
  scene->SetActive(false);
  Tick();
  scene->SetActive(true);
  // Lets the second request be answered without the delay. It must start a download of its own,
  // since waiting for the abandoned one would never end in an announcement.
  server->ClearFaults();
  Request(url);
  ASSERT_TRUE(Settled(1));
  EXPECT_EQ(announced, std::vector<std::string>{url});
  EXPECT_EQ(Downloader().ImageDownloaded, 1);
}

// The match game's cache and the portal's are one folder under one tag: a portal start with a
// new tag empties it before the portal asks for any picture.
TEST_F(ImageDownloaderTest, ChangedTagEmptiesTheSharedFolderBeforeAnyPictureIsRequested) {
  preferences->SetString("vorn_id", "fan-1");
  auto& match = Make("MatchGame").AddComponent<DataDispatcher>();
  Tick();
  const std::string headshot = Picture("headshot-placeholder.png");
  const platform::TaskId fetched = match.StartTask(match.GetTexture2DFromURL(headshot));
  ASSERT_TRUE(RunUntil([&] { return !runtime.GetTasks().IsRunning(fetched); }));
  ASSERT_TRUE(saves->Exists(ImageCache::KeyFor(headshot)));
  // Differs from the document's "portal-tag" below, and that difference is what makes the portal
  // start empty the folder.
  saves->SaveString(ImageCache::VersionKey, "match-tag");

  // A stale splash under the portal's URL: if the tag were checked late, it would show.
  const std::string splashUrl = Picture("portal/splash/android.png");
  saves->SaveBytes(ImageCache::KeyFor(splashUrl), SmallPng(2, 2));
  // Ends the scene from SetUp, so that BuildData can make a fresh one with the whole flow.
  runtime.Destroy(*scene);
  Tick();

  const std::string document =
      R"({"global": {"crc": "portal-tag", "useCache": true},
          "portal": {"totalNumberOfImages": 1, "splash": {"url": ")" +
      splashUrl + R"("}, "instructions": {"isActive": true}}})";
  // Must be stored before the next frame, when the mediator starts and asks for its configuration.
  preferences->SetString(ARPortalSubmodule::PortalMediator::ConfigUrlKey,
                         Serve("/shared/portal.json", document));
  BuildData();
  bool cacheWasEmpty = false;
  // Subscribed before any frame runs, so the event cannot be missed. The flag starts false, so
  // true means that ConfigReady fired and the folder was already gone at that moment.
  PortalConfig().ConfigReady.Subscribe(
      *scene, [&] { cacheWasEmpty = !saves->DirectoryExists(ImageCache::Folder); });
  platform::Object& onboardingObject = Make("OnboardingScreen");
  onboardingObject.AddComponent<platform::CanvasGroup>();
  auto& onboarding = onboardingObject.AddComponent<ARPortalSubmodule::OnboardingScreen>();
  platform::Object& splashObject = Make("Splash", &onboardingObject);
  auto& shown = splashObject.AddComponent<platform::RawImage>();
  onboarding.splash = &splashObject.AddComponent<ARPortalSubmodule::ServerLoadImage>();

  // The document's total is 1, so the splash alone completes the start-up count.
  ASSERT_TRUE(RunUntil([&] { return Downloader().IsDownloadImageTiggred(); }));
  EXPECT_TRUE(cacheWasEmpty);
  EXPECT_EQ(saves->LoadString(ImageCache::VersionKey), "portal-tag");
  EXPECT_FALSE(saves->Exists(ImageCache::KeyFor(headshot))) << "the match game's picture too";
  ASSERT_NE(shown.Texture(), nullptr);
  // The stale picture is 2 pixels wide, so a greater width proves that the shown one came from the
  // server.
  EXPECT_GT(shown.Texture()->Width(), 2) << "the server's splash, not the stale one";
}

}  // namespace
}  // namespace touchline::testing
