/*
 * Runs the face-paint loader from end to end: a loopback server offers a manifest and a bundle,
 * the loader scene fetches them, and the content scene opens or a connection message appears.
 * Tests publish on the server first, then call OpenLoader, then look at the status line, the
 * warning panel, the log, the server's request counts and the cache folder. Reopen repeats the
 * visit through the launch scene, which is how the caching tests tell a download from a cache hit.
 * Tables cover the choice of splash, archives that must be refused and the ways a load can fail.
 * The last tests look at the content scene itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/AssetBundleManager.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleHash.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/facepaint/BundleServer.h"
#include "tests/facepaint/FacePaintFixture.h"

namespace touchline::testing {
namespace {

namespace fs = std::filesystem;
using Kind = platform::BundleArchiveEntry::Kind;

// LoadSprite names a sprite after its bundle and path, so these names show which picture was
// loaded and from where.
constexpr const char* MobileSplash = "facepaintbundle:assets/images/splash/mobile_splash.png";
constexpr const char* TabletSplash = "facepaintbundle:assets/images/splash/tablet_splash.png";

using Facepaint::GameManager;

// Public, so that the rows of a table can arrange the server and scenes.
class GameManagerTest : public FacePaintFixture {
 public:
  using FacePaintFixture::Preferences;
  using FacePaintFixture::runtime;
  BundleServer server;
  const std::string bundle = MakeFacePaintBundle();

  // The server starts first because its address goes into the preferences. Nothing is published
  // yet, so a test that publishes nothing meets a missing manifest.
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    SetUpModule(server.Base());
  }

 protected:
  static constexpr const char* BundleName = "facepaintbundle";
  // Opens a fresh cache on the folder the module uses. Opening also deletes partly written files,
  // so call this only once a load has settled.
  platform::BundleCache Cache() const { return platform::BundleCache(CacheFolder()); }
  // Returns an empty string when nothing usable is stored. This is a real Load: it evicts a
  // damaged entry, so it changes what a later check would see.
  std::string Cached(const std::string& version) const {
    return Cache()
        .Load(BundleName, *platform::BundleHash::Of(version),
              platform::BundleLimits{}.maxArchiveBytes)
        .bytes;
  }
  std::size_t CachedFiles() const {
    std::size_t count = 0;
    // The folder may not exist if nothing was ever stored, and the iterator would throw on it.
    if (!fs::exists(CacheFolder())) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(CacheFolder())) {
      count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
  }
  // Null when the scene has no object of that name, so callers check the result before using it.
  template <class T>
  T* Find(const char* name) const {
    platform::Object* object = runtime.FindObject(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  // An object, image or sprite that is missing gives an empty string, which matches no splash
  // name. The loader scene has a "SplashImage" too, so assert which scene is active before relying
  // on this.
  std::string ContentSplash() const {
    const platform::Object* splash = runtime.FindObject("SplashImage");
    const auto* image = splash != nullptr ? splash->GetComponent<platform::Image>() : nullptr;
    return image != nullptr && image->GetSprite() ? image->GetSprite()->name : std::string();
  }
};

// A row of the table, not the runtime's own platform::Screen; within this namespace the short name
// means this one.
struct Screen {
  int width, height;
  const char* ratio;
  const char* splash;
};

// GameManagerTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SplashRule : public GameManagerTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(SplashRule, TheScreensRatioPicksTheSplash) {
  const Screen& screen = GetParam();
  // The size has to be in place before the loader opens, because the ratio worked out from it
  // decides which splash is taken.
  runtime.GetScreen() = {screen.width, screen.height};
  server.Publish(bundle);
  OpenLoader();
  ASSERT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
  ASSERT_NE(Manager(), nullptr);
  EXPECT_EQ(Manager()->aspectRatio, screen.ratio);
  EXPECT_TRUE(logged.Contains(std::string("Aspect ratio: ") + screen.ratio));
  ASSERT_NE(Manager()->_splash, nullptr);
  EXPECT_EQ(Manager()->_splash->name, screen.splash);
  EXPECT_EQ(ContentSplash(), screen.splash) << "the content scene shows the same splash";
}

// Of these ratios only 3:4 leads to the tablet picture; 67:145 and the landscape 16:9 get the
// mobile one like 9:16. A screen of 2048 x 2732 is not exactly 3:4: 4 * 2048 / 2732 is 2.9985,
// which counts as 3 after rounding to two decimals.
INSTANTIATE_TEST_SUITE_P(Screens, SplashRule,
                         ::testing::Values(Screen{1080, 1920, "9:16", MobileSplash},
                                           Screen{750, 1334, "9:16", MobileSplash},
                                           Screen{1536, 2048, "3:4", TabletSplash},
                                           Screen{2048, 2732, "3:4", TabletSplash},
                                           Screen{1242, 2688, "67:145", MobileSplash},
                                           Screen{1920, 1080, "16:9", MobileSplash}));

// What the loader scene shows in each of its frames, after everything of the frame has run.
class LoaderFrames : public platform::Component {
 public:
  // Borrowed from the test, which sets it right after adding the component. LateUpdate uses it
  // unchecked, so it must be set before the next frame runs.
  std::vector<std::pair<std::string, std::string>>* shown = nullptr;  // splash, status

  std::string_view TypeName() const override { return "LoaderFrames"; }

 protected:
  void LateUpdate() override {
    // Neither lookup is checked for null, so this component belongs only in a scene that has both
    // objects.
    const auto* splash = GetRuntime().FindObject("SplashImage")->GetComponent<platform::Image>();
    const auto* status = GetRuntime().FindObject("AlertText")->GetComponent<platform::Text>();
    shown->emplace_back(splash->GetSprite() ? splash->GetSprite()->name : "", status->Value());
  }
};

// The loading word is the cover's: the frame that shows the splash shows it alone.
TEST_F(GameManagerTest, TheSplashShowsWithoutTheLoadingWordOverIt) {
  server.Publish(bundle);
  // OpenLoader would run on until the content scene, too late to record anything. Loading the
  // scene directly leaves room to add the recorder before the first frame is ticked.
  runtime.LoadSceneNow(scenes::FacePaintLoader);
  std::vector<std::pair<std::string, std::string>> frames;
  Make("LoaderFrames").AddComponent<LoaderFrames>().shown = &frames;
  ASSERT_TRUE(RunUntil([&] { return runtime.ActiveSceneIndex() == scenes::FacePaintContent; }));
  // The first and last frames are compared with different expectations, so there must be at least
  // two of them.
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames.front().second, GameManager::LoadingText);
  EXPECT_EQ(frames.back(), (std::pair<std::string, std::string>{MobileSplash, ""}));
  for (const auto& [splash, status] : frames) {
    // Each frame shows either the splash with no text or the loading text without that splash, so
    // the two never overlap.
    EXPECT_TRUE(splash == MobileSplash ? status.empty() : status == GameManager::LoadingText)
        << splash << " under " << status;
  }
}

TEST_F(GameManagerTest, ABaseUrlWithoutItsSlashRunsIntoThePlatformFolder) {
  server.Publish(bundle);
  std::string base = server.Base();
  // The platform's folder is appended to the base as it stands: ".../bundles" and "Linux/" become
  // ".../bundlesLinux/". The request count below confirms that no slash is put in, so the setting
  // has to end with one.
  base.pop_back();
  Preferences().SetString(GameManager::UrlKey, base);
  OpenLoader();
  EXPECT_EQ(server.Requests("/bundlesLinux/Linux.manifest.json"), 1);
  EXPECT_EQ(server.Requests(BundleServer::ManifestPath()), 0);
  EXPECT_EQ(Status(), GameManager::ConnectionText);
  EXPECT_TRUE(WarningShown());
  EXPECT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintLoader);
}

TEST_F(GameManagerTest, ASecondLoaderRemovesItselfAtOnce) {
  server.Publish(bundle);
  OpenLoader();
  GameManager* first = Manager();
  ASSERT_NE(first, nullptr);
  // A second manager beside a running one has to be gone after a single frame, leaving the first
  // as the instance.
  Make(GameManager::ObjectName).AddComponent<GameManager>();
  Tick();
  EXPECT_EQ(Manager(), first);
  EXPECT_EQ(RootsNamed(GameManager::ObjectName), 1);
  // Still one request, so the second manager never started a load of its own.
  EXPECT_EQ(server.Requests(BundleServer::ManifestPath()), 1);
}

TEST_F(GameManagerTest, AnUnchangedHashLoadsFromTheCacheWithoutARequest) {
  server.Publish(bundle);
  OpenLoader();
  ASSERT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
  EXPECT_EQ(server.Requests(BundleServer::BundlePath()), 1);

  Reopen();
  ASSERT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
  EXPECT_TRUE(logged.Contains("[GameManager] destroyed")) << "the first scene removed the old one";
  EXPECT_EQ(RootsNamed(GameManager::ObjectName), 1);
  EXPECT_EQ(RootsNamed(platform::AssetBundleManager::ObjectName), 1);
  // The manifest is fetched on each visit, since it tells which hash is current. The bundle is
  // requested only when the cache lacks that hash, so its count stays at 1.
  EXPECT_EQ(server.Requests(BundleServer::ManifestPath()), 2);
  EXPECT_EQ(server.Requests(BundleServer::BundlePath()), 1);
  EXPECT_TRUE(logged.Contains("from the cache"));
  EXPECT_EQ(ContentSplash(), MobileSplash);
}

TEST_F(GameManagerTest, AChangedHashDownloadsAgainAndReplacesTheOldVersion) {
  server.Publish(bundle);
  OpenLoader();
  // An extra file changes the archive's bytes and with them its hash. The URL stays the same, so
  // only the manifest's new hash can cause the second download.
  const std::string changed = MakeFacePaintBundle("assets/new.txt");
  server.Publish(changed);
  Reopen();
  ASSERT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
  EXPECT_EQ(server.Requests(BundleServer::BundlePath()), 2);
  EXPECT_TRUE(Manager()->asset_bundle->Contains("assets/new.txt"));
  // The cache keeps one version per bundle name, so the first one is gone once the second is
  // stored.
  EXPECT_EQ(Cache().StoredVersions(BundleName),
            std::vector<platform::BundleHash>{*platform::BundleHash::Of(changed)});
}

TEST_F(GameManagerTest, ADamagedCacheFileIsEvictedAndFetchedAgain) {
  server.Publish(bundle);
  OpenLoader();
  const fs::path entry = Cache().EntryPath(BundleName, *platform::BundleHash::Of(bundle));
  ASSERT_TRUE(fs::exists(entry));
  // Each row pairs a way of damaging the stored file with the warning it must cause. The lambdas
  // capture by reference and are run inside this test only.
  struct Damage {
    std::function<void()> plant;
    const char* logged;
  } damages[] = {
      {[&] { std::ofstream(entry, std::ios::binary | std::ios::trunc) << bundle.substr(0, 99); },
       "no longer matches its hash"},
      {[&] { std::ofstream(entry, std::ios::binary | std::ios::trunc) << "junk"; },
       "no longer matches its hash"},
      // 2 GiB planted in its place (sparse, so it takes no disk): refused by its size alone.
      {[&] { fs::resize_file(entry, std::uintmax_t{2} << 30); },
       "2147483648 bytes, over the limit"},
  };
  for (const Damage& damage : damages) {
    damage.plant();
    // Requests add up over the rows, so each pass compares with its own starting count.
    const int before = server.Requests(BundleServer::BundlePath());
    // The first two rows expect the same text; without clearing, the first row's warning would
    // satisfy the second.
    logged.Clear();
    Reopen();
    ASSERT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
    EXPECT_EQ(server.Requests(BundleServer::BundlePath()), before + 1);
    EXPECT_TRUE(logged.Contains(platform::Log::Level::Warning, damage.logged)) << damage.logged;
    EXPECT_EQ(ContentSplash(), MobileSplash);
    // The entry is whole again after each pass. The next row depends on that, since resize_file
    // needs an existing file.
    EXPECT_EQ(Cached(bundle), bundle);
  }
}

// The same bundle (name and hash) served from another base, as the embedded server is on a new
// port every run: found in the cache, one copy kept.
TEST_F(GameManagerTest, ABundleCachedFromOneBaseUrlIsFoundUnderAnother) {
  server.Publish(bundle);
  OpenLoader();
  // A second server with counters of its own, so its counts show exactly what this visit asked of
  // the new address.
  BundleServer moved;
  ASSERT_TRUE(moved.Start());
  moved.Publish(bundle);
  Preferences().SetString(GameManager::UrlKey, moved.Base());
  Reopen();
  ASSERT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
  EXPECT_EQ(moved.Requests(BundleServer::ManifestPath()), 1);
  // The cache looks entries up by name and hash and the URL plays no part, so the new address is
  // asked for the manifest but not for the bundle.
  EXPECT_EQ(moved.Requests(BundleServer::BundlePath()), 0);
  EXPECT_TRUE(logged.Contains("from the cache"));
  EXPECT_EQ(CachedFiles(), 1u);
}

TEST_F(GameManagerTest, ADownloadThatDoesNotMatchItsHashIsRefused) {
  // The manifest promises the hash of other bytes, so the download itself succeeds and the
  // comparison afterwards has to refuse it.
  server.Publish(bundle, platform::BundleHash::Of("another version")->ToHex());
  OpenLoader();
  EXPECT_EQ(Status(), GameManager::ConnectionText);
  EXPECT_FALSE(WarningShown());
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "does not match its content hash"));
  // The hash is checked before anything is stored, so a refused download leaves no file behind.
  EXPECT_EQ(CachedFiles(), 0u);
  EXPECT_EQ(Manager()->asset_bundle, nullptr);

  // Refused downloads are not remembered: the right bytes later load at once.
  server.Publish(bundle);
  Reopen();
  EXPECT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
}

struct HostileBundle {
  const char* name;
  platform::BundleArchiveEntry entry;
};

class HostileBundles : public GameManagerTest,
                       public ::testing::WithParamInterface<HostileBundle> {};

TEST_P(HostileBundles, AreRefusedAndNeverCached) {
  // The splash the loader needs is present and valid, so the added entry is the only reason to
  // refuse the bundle. Publish lists the archive's true hash, which means the hash check alone
  // cannot stop it.
  server.Publish(MakeArchive(
      {{"assets/images/splash/mobile_splash.png", MakePicture(27, 48)}, GetParam().entry}));
  OpenLoader();
  EXPECT_EQ(Status(), GameManager::ConnectionText);
  EXPECT_FALSE(WarningShown());
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "was refused"));
  EXPECT_EQ(CachedFiles(), 0u);
  // Unpacked into the cache folder "bundles", the path "../escape.png" would land here, one level
  // up.
  EXPECT_FALSE(fs::exists(folder.Path() / "escape.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HostileBundles,
    ::testing::Values(HostileBundle{"ClimbsOut", {"../escape.png", "x"}},
                      HostileBundle{"DeepClimb", {"assets/../../../escape.png", "x"}},
                      HostileBundle{"SymbolicLink",
                                    {"assets/link.png", "/etc/passwd", Kind::SymbolicLink}},
                      HostileBundle{"HardLink",
                                    {"assets/hard.png", "assets/images/splash/mobile_splash.png",
                                     Kind::HardLink}}),
    [](const auto& each) { return std::string(each.param.name); });

// A row sets up one failure and says what it must log and whether the warning panel appears.
// Failures of the setting, the manifest or the splash show the panel; a bundle that is not listed
// or cannot be downloaded changes only the status line.
struct Failure {
  const char* name;
  // Takes the base fixture and runs before any scene is loaded. Being no member of it, a row can
  // reach only what the fixture makes public.
  std::function<void(GameManagerTest&)> arrange;
  const char* logged;
  bool warningShown;
  int scene = scenes::FacePaintLoader;
};

class FailureTable : public GameManagerTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailureTable, ShowsTheConnectionMessage) {
  const Failure& failure = GetParam();
  failure.arrange(*this);
  // OpenLoader always goes to the loader scene, so a row with another scene loads that one itself
  // and then waits in the same way.
  if (failure.scene == scenes::FacePaintLoader) {
    OpenLoader();
  } else {
    runtime.LoadSceneNow(failure.scene);
    Settle();
  }
  EXPECT_EQ(Status(), GameManager::ConnectionText);
  EXPECT_EQ(WarningShown(), failure.warningShown);
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, failure.logged)) << failure.logged;
  EXPECT_EQ(runtime.ActiveSceneIndex(), failure.scene) << "no scene is opened";
  // There is no retry: the loader stays as it is.
  const int requests = server.Requests(BundleServer::ManifestPath());
  // Time has to pass here: a retry on a delay would show up as another manifest request.
  RunFor(2);
  EXPECT_EQ(server.Requests(BundleServer::ManifestPath()), requests);
  EXPECT_EQ(Status(), GameManager::ConnectionText);
}

// A scene other than the loader's that holds a loader, as a content scene reusing it might.
void RegisterOtherLoaderScene(GameManagerTest& test) {
  test.server.Publish(test.bundle);
  // The number must match the scene in the "NotInTheLoaderScene" row, which loads it by that
  // index.
  test.runtime.RegisterScene(9, "Elsewhere", [](platform::Runtime& rt) {
    // The panel starts invisible, so seeing it later proves that the loader turned it on. Status
    // and WarningShown find these objects by name.
    rt.CreateObject("WarningPanel").AddComponent<platform::CanvasGroup>().SetAlpha(0);
    rt.CreateObject("AlertText").AddComponent<platform::Text>();
    rt.CreateObject(GameManager::ObjectName).AddComponent<GameManager>();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FailureTable,
    ::testing::Values(
        Failure{"UrlNotSet",
                [](GameManagerTest& fixture) {
                  fixture.Preferences().SetString(GameManager::UrlKey, "");
                },
                "facepaint_url is not set", true},
        Failure{"ManifestMissing", [](GameManagerTest&) {}, "Manifest Error", true},
        Failure{"ManifestNotJson",
                [](GameManagerTest& fixture) {
                  // The JSON is cut off in the middle of a list. It arrives with status 200, so
                  // parsing is what fails.
                  fixture.server.Serve(BundleServer::ManifestPath(), "{\"bundles\":[");
                },
                "Manifest Error", true},
        Failure{"BundleMissing",
                [](GameManagerTest& fixture) {
                  fixture.server.Publish(fixture.bundle);
                  // The manifest stays and still lists the bundle, so the load gets past its first
                  // request and fails on the second.
                  fixture.server.Remove(BundleServer::BundlePath());
                },
                "Error: cannot download", false},
        Failure{"BundleServerBusy",
                [](GameManagerTest& fixture) {
                  fixture.server.Publish(fixture.bundle);
                  fixture.server.Serve(BundleServer::BundlePath(), "busy", 503);
                },
                "Error: cannot download", false},
        Failure{"BundleNotInTheManifest",
                [](GameManagerTest& fixture) {
                  // This manifest is valid but empty, so it is not reported as a manifest error;
                  // the missing name is.
                  fixture.server.Serve(BundleServer::ManifestPath(), R"({"bundles":[]})");
                },
                "Error: the manifest does not list facepaintbundle", false},
        Failure{"SplashMissing",
                [](GameManagerTest& fixture) {
                  // The bundle passes every check but holds only the tablet picture, while this
                  // screen calls for the mobile one. The loader does not fall back to the other.
                  fixture.server.Publish(MakeArchive(
                      {{"assets/images/splash/tablet_splash.png", MakePicture(30, 40)}}));
                },
                "no picture at assets/images/splash/mobile_splash.png", true},
        Failure{"SplashNotAPicture",
                [](GameManagerTest& fixture) {
                  // The path exists but its content does not decode. LoadSprite returns null for
                  // that as it does for a missing file, which is why both rows expect the same
                  // message.
                  fixture.server.Publish(
                      MakeArchive({{"assets/images/splash/mobile_splash.png", "<html>"}}));
                },
                "no picture at assets/images/splash/mobile_splash.png", true},
        Failure{"NotInTheLoaderScene", RegisterOtherLoaderScene, "not in the loader scene", true,
                9}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(GameManagerTest, TheBundleManagerGoingAwayMidRequestEndsTheLoad) {
  server.Publish(bundle);
  runtime.LoadSceneNow(scenes::FacePaintLoader);
  platform::Object* bundles = runtime.FindObject(platform::AssetBundleManager::ObjectName);
  ASSERT_NE(bundles, nullptr);
  // No frame has been ticked since the scene was loaded, so the manager disappears while the load
  // still depends on it. Settle returns only once the content scene or the connection message
  // appears, so a load left waiting forever would fail there.
  runtime.Destroy(*bundles);
  Settle();
  EXPECT_TRUE(logged.Contains("Manifest Error"));
  EXPECT_TRUE(WarningShown());
}

TEST_F(GameManagerTest, TheContentScenesTeamButtonsSetTheTeamAndBackQuits) {
  server.Publish(bundle);
  OpenLoader();
  ASSERT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
  auto* women = Find<platform::Button>("Team-women");
  ASSERT_NE(women, nullptr);
  // Raising the event runs the button's handlers directly, without any pointer input.
  women->Clicked.Raise();
  EXPECT_EQ(Manager()->GetTeamID(), "women");
  EXPECT_TRUE(logged.Contains("Setting Team ID: women"));
  const auto colour = [&](const char* name) {
    const auto* image = Find<platform::Image>(name);
    return image != nullptr ? image->GetColor() : platform::Color::Clear();
  };
  EXPECT_NE(colour("Team-women"), colour("Team-academy")) << "the chosen team stands out";
  // The two teams not chosen share one colour, so the difference checked above comes from the
  // choice and not from a colour of each button's own.
  EXPECT_EQ(colour("Team-first-team"), colour("Team-academy"));

  auto* back = Find<platform::Button>("BackButton");
  ASSERT_NE(back, nullptr);
  back->Clicked.Raise();
  // Back only sets a request to quit, which the test can read while the runtime is still there.
  EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(GameManagerTest, TheContentScenesBarsSitOnTheScreensEdgesOfAnyShape) {
  // One 9:16 and one 3:4 screen, so a layout that fits a single shape only would miss an edge on
  // the other.
  for (const platform::Screen screen :
       {platform::Screen{1080, 1920}, platform::Screen{1536, 2048}}) {
    runtime.GetScreen() = screen;
    // The content scene is loaded directly, without the loader or a published bundle; its layout
    // has to work without them. The screen's size is set first so that the layout is built for it.
    runtime.LoadSceneNow(scenes::FacePaintContent);
    const auto* header = Find<platform::RectTransform>("Header");
    const auto* picker = Find<platform::RectTransform>("TeamPicker");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(picker, nullptr);
    // The corners used are 0 at the bottom left, 1 at the top left and 2 at the top right, with y
    // growing upwards. The header's top edge is therefore at the screen's height and the picker's
    // bottom edge at 0, give or take half a pixel for scaling.
    const auto top = header->WorldCorners();
    const auto bottom = picker->WorldCorners();
    const auto width = static_cast<float>(screen.width);
    EXPECT_NEAR(top[1].y, static_cast<float>(screen.height), 0.5f) << screen.width;
    EXPECT_NEAR(top[0].x, 0, 0.5f);
    EXPECT_NEAR(top[2].x, width, 0.5f);
    EXPECT_NEAR(bottom[0].y, 0, 0.5f) << screen.width;
    EXPECT_NEAR(bottom[2].x, width, 0.5f);
  }
}

}  // namespace
}  // namespace touchline::testing
