/*
 * Checks which texture an image component shows: a built-in fallback chosen by screen size, the
 * scene's own picture, or a download. Downloads land in a lookup keyed by URL, and a component
 * shows the entry for its URL either when it arrives or at once if it is already there. Pictures
 * come from a real server on loopback, so tests wait for requests to finish.
 */
#include "module/match/ui/ServerLoadImage.h"

#include <gtest/gtest.h>

#include <string>

#include "module/match/data/MultipleScreenAssets.h"
#include "tests/match_ui/ImageFixture.h"

namespace touchline::testing {
namespace {

class ServerLoadImageTest : public ImageFixture {};

TEST_F(ServerLoadImageTest, FallbackFollowsTheScreensDeviceClass) {
  struct Case {
    int width;
    int height;
    const char* shown;
  };
  // The first and last sizes have almost the same shape, 0.5625 against about 0.5629, yet expect
  // different fallbacks. The square one counts as a tablet.
  for (const Case c : {Case{1080, 1920, "fallback-iphone67"}, Case{1000, 1000, "fallback-ipad"},
                       Case{2048, 1536, "fallback-ipad"}, Case{564, 1002, "fallback-android"}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // Set before MakeImage, whose tick starts the component with this size.
    runtime.GetScreen() = {c.width, c.height};
    ServerLoadImage& image = MakeImage("image");
    const auto texture = Shown(image);
    EXPECT_EQ(texture ? texture->name : "nothing", c.shown);
  }
}

TEST_F(ServerLoadImageTest, OfflineModeOffKeepsTheScenesPicture) {
  ServerLoadImage& image = MakeImage("image", false);
  EXPECT_EQ(Shown(image), sceneTexture);
}

TEST_F(ServerLoadImageTest, ImageUrlShowsOnlyWhatTheLookupAlreadyHolds) {
  const std::string sponsor = Picture("sponsor.png");
  ServerLoadImage& early = MakeImage("early");
  ServerLoadImage& other = MakeImage("other");
  const auto earlyFallback = Shown(early);
  const auto otherFallback = Shown(other);
  early.ImageURL(sponsor);
  other.ImageURL(Picture("prize-regular.png"));
  Tick();
  EXPECT_EQ(Shown(early), earlyFallback) << "setting the URL requests nothing";
  EXPECT_TRUE(Lookup().empty());

  // The request runs on a separate component, so the early image can learn of the picture only
  // through its arrival.
  Fetch(sponsor);
  ASSERT_TRUE(Lookup().contains(sponsor));
  EXPECT_EQ(Shown(early), Lookup().at(sponsor)) << "shown on arrival";
  EXPECT_EQ(Shown(other), otherFallback) << "another URL's arrival is ignored";

  ServerLoadImage& late = MakeImage("late");
  late.ImageURL(sponsor);
  // No tick or request comes between setting the URL and this check.
  EXPECT_EQ(Shown(late), Lookup().at(sponsor)) << "already there: shown at once";
  EXPECT_EQ(downloader.ImageDownloaded, 1);
}

TEST_F(ServerLoadImageTest, TwoComponentsOnOneUrlShowOneArrival) {
  const std::string url = Picture("prize-grand.png");
  ServerLoadImage& first = MakeImage("first");
  ServerLoadImage& second = MakeImage("second");
  first.ImageURL(url);
  second.ImageURL(url);
  // Both requests start before either can finish, so neither finds the picture in the lookup. The
  // later result must not be counted or announced again.
  const platform::TaskId a = first.StartTask(downloader.GetTexture2DFromURL(url));
  const platform::TaskId b = second.StartTask(downloader.GetTexture2DFromURL(url));
  ASSERT_TRUE(RunUntil([&] { return Finished(a) && Finished(b); }));

  ASSERT_TRUE(Lookup().contains(url));
  EXPECT_EQ(Shown(first), Lookup().at(url));
  EXPECT_EQ(Shown(second), Lookup().at(url));
  EXPECT_EQ(downloader.ImageDownloaded, 1) << "both downloaded, the first result counted";
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(Lookup().at(url)->Width(), 512);
  EXPECT_EQ(Lookup().at(url)->wrapMode, platform::TextureWrapMode::Clamp);
}

TEST_F(ServerLoadImageTest, SetAssetUrlRequestsAndShowsTheDeviceClassPicture) {
  runtime.GetScreen() = {2048, 1536};
  ServerLoadImage& image = MakeImage("splash");
  MultipleScreenAssets assets;
  // The address is this prefix plus a file name for the device class, here "ipad.png" for 2048 x
  // 1536. The prefix needs its closing slash, and the ipad field plays no part.
  assets.parentUrl = Picture("splash/");
  assets.ipad = "not-consulted.png";
  // Unlike ImageURL, this call starts the download itself.
  image.SetAssetUrl(assets);

  const std::string expected = Picture("splash/ipad.png");
  EXPECT_EQ(image.ImageURL(), expected);
  ASSERT_TRUE(RunUntil([&] { return Lookup().contains(expected); }));
  EXPECT_EQ(Shown(image), Lookup().at(expected));
  EXPECT_EQ(downloader.ImageDownloaded, 1);
}

}  // namespace
}  // namespace touchline::testing
