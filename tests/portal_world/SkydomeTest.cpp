/*
 * Checks where the portal world's dome gets its sky: a downloaded picture or a video, as
 * isSkydomeVideo in the configuration decides. Each test settles the configuration before Build
 * raises ConfigReady, then waits with RunUntil, since pictures and clips arrive some time after
 * that event.
 */
#include "module/portal/Skydome.h"

#include <gtest/gtest.h>

#include "platform/media/VideoPlayer.h"
#include "tests/portal_world/PortalWorldFixture.h"

namespace touchline::testing {
namespace {

class SkydomeTest : public PortalWorldFixture {};

TEST_F(SkydomeTest, ThePictureGoesOnTheDomesMaterialWhenItArrives) {
  const ARPortalSubmodule::ConfigModel model = ServerConfig();
  // The rest of the test holds only for a configuration that chooses the picture, so a server file
  // that chooses video stops it here.
  ASSERT_FALSE(model.portal.isSkydomeVideo);
  Build(model);
  ASSERT_TRUE(RunUntil([&] { return DomeMaterial().GetTexture("_MainTex") != nullptr; }));
  EXPECT_EQ(DomeMaterial().GetTexture("_MainTex")->name, *model.portal.skydomeImage);
  EXPECT_EQ(world.skydome->skydomeMat, &DomeMaterial());
  EXPECT_TRUE(Must(world.dome->GetComponent<platform::VideoPlayer>()).Url().empty());
}

TEST_F(SkydomeTest, AVideoIsPreparedAtOnceAndPlaysWhenAskedAndOneThatFailsIsLogged) {
  ARPortalSubmodule::ConfigModel model = ServerConfig();
  model.portal.isSkydomeVideo = true;
  Build(model);
  platform::VideoPlayer& video = Must(world.dome->GetComponent<platform::VideoPlayer>());
  EXPECT_EQ(video.Url(), *model.portal.skydomeVideo);
  ASSERT_TRUE(RunUntil([&] { return video.IsPrepared(); }));
  // Being prepared must not start the clip; that is left to PlaySkydomeVideo.
  EXPECT_FALSE(video.IsPlaying());
  EXPECT_EQ(DomeMaterial().GetTexture("_MainTex"), video.Texture());
  world.skydome->PlaySkydomeVideo.Raise();
  EXPECT_TRUE(video.IsPlaying());
  RunFor(7, 0.1);
  EXPECT_TRUE(video.IsPlaying()) << "the sky loops";
  EXPECT_FALSE(
      ARPortalSubmodule::ImageDownloader::SeverAssets(runtime).contains(*model.portal.skydomeImage))
      << "with a video the picture is not asked for";

  // The address is set on the player itself, bypassing the configuration, so the next raise meets
  // a missing clip.
  video.SetUrl(server->FilesUrl() + "/video/none.mp4");
  world.skydome->PlaySkydomeVideo.Raise();
  ASSERT_TRUE(RunUntil([&] { return logged.Contains("[VideoPlayer] Play Movie Error: "); }));
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Warning, "HTTP 404"));
}

}  // namespace
}  // namespace touchline::testing
