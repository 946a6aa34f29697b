/*
 * Checks how picture components get a texture by URL and show it, on a small scene made by hand
 * with one downloader in it. A test creates images, gives them a URL and waits until the texture
 * is in the shared lookup, then in most cases runs a moment longer so the images can take it up.
 * Textures are compared by pointer, which proves that images share one download and not merely
 * equal pixels. The last test adds the layout that makes a picture cover the screen.
 */
#include "module/portal/ServerLoadImage.h"

#include <gtest/gtest.h>

#include <string>

#include "module/portal/ConfigModel.h"
#include "module/portal/CustomUI.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "tests/portal/PortalFixture.h"

namespace touchline::testing {
namespace {

using ARPortalSubmodule::ImageDownloader;
using ARPortalSubmodule::ServerLoadImage;

class ServerLoadImageTest : public PortalFixture {
 protected:
  void SetUp() override {
    PortalFixture::SetUp();
    scene = &Make("Portal");
    // The downloader gets its first tick before a test creates images that depend on it.
    scene->AddComponent<ImageDownloader>();
    Tick();
  }

  // A picture element as the scene makes one: fields set before the component is created.
  ServerLoadImage& MakeImage(const std::string& name, std::optional<std::string> url = {}) {
    platform::Object& made = runtime.Instantiate([&](platform::Runtime& rt) -> platform::Object& {
      platform::Object& object = rt.CreateObject(name);
      object.AddComponent<platform::RawImage>();
      auto& image = object.AddComponent<ServerLoadImage>();
      // All four device fields hold the same texture, so the expected fallback does not depend on
      // the screen size.
      image.android = image.iphone67 = image.iphonex = image.ipad = fallback;
      // Set inside the builder, so the URL is there before the object is complete. Without one,
      // the image keeps its fallback until a test sets the URL.
      if (url) image.ImageURL(*url);
      return object;
    });
    return *made.GetComponent<ServerLoadImage>();
  }
  static const std::shared_ptr<platform::Texture2D>& Shown(const ServerLoadImage& image) {
    return image.GetComponent<platform::RawImage>()->Texture();
  }
  // Tells only that the texture is in the lookup. An image may show it a little later, which is
  // why callers run on before they check.
  bool Arrived(const std::string& url) {
    return RunUntil([&] { return Assets().contains(url); });
  }

  std::shared_ptr<platform::Texture2D> fallback = std::make_shared<platform::Texture2D>(1, 1);
};

TEST_F(ServerLoadImageTest, TwoImagesOfOneUrlShowOneDownload) {
  const std::string url = Picture("portal/header.png");
  ServerLoadImage& first = MakeImage("First");
  ServerLoadImage& second = MakeImage("Second");
  EXPECT_EQ(Shown(first), fallback) << "offline mode shows the fallback at creation";
  int set = 0;
  // Subscribed after both images were made, so nothing raised during their creation is counted.
  first.onImageSet.Subscribe(*scene, [&] { ++set; });
  second.onImageSet.Subscribe(*scene, [&] { ++set; });
  // Both ask for the URL with no tick between them, so the second request comes before the first
  // can have been completed by the runtime. One counted download shows that they share it.
  first.ImageURL(url);
  second.ImageURL(url);
  ASSERT_TRUE(Arrived(url));
  RunFor(0.1);
  EXPECT_EQ(Shown(first), Assets().at(url));
  EXPECT_EQ(Shown(second), Assets().at(url));
  EXPECT_EQ(Downloader().ImageDownloaded, 1);
  // One raise from each image is the least that is expected; more are allowed.
  EXPECT_GE(set, 2);
}

TEST_F(ServerLoadImageTest, ThreeDModePutsThePictureOnTheRenderersOwnMaterial) {
  const std::string url = Picture("portal/sky.png");
  auto shared = std::make_shared<platform::Material>();
  shared->SetFloat("_Opacity", 0);
  platform::Object& dome = Make("SkyDome");
  auto& renderer = dome.AddComponent<platform::MeshRenderer>();
  // GetMaterial below gives the renderer's own copy. The texture must go there, or every other
  // user of the shared material would change too.
  renderer.SetSharedMaterial(shared);
  auto& image = dome.AddComponent<ServerLoadImage>();
  int set = 0;
  image.onImageSet.Subscribe(*scene, [&] { ++set; });
  // Switches the image to 3D mode by itself; the test never sets is3D.
  image.SetAsserUrl3D(url, "_MainTex");
  ASSERT_TRUE(Arrived(url));
  RunFor(0.1);
  EXPECT_TRUE(image.is3D);
  EXPECT_EQ(renderer.GetMaterial().GetTexture("_MainTex"), Assets().at(url));
  EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr) << "the renderer holds a copy";
  EXPECT_EQ(set, 0) << "only the texture image raises onImageSet";
}

TEST_F(ServerLoadImageTest, PerDeviceClassUrlIsPrefixPieceAndFormat) {
  ARPortalSubmodule::MultipleScreenAssets assets;
  // The piece for the device is appended directly, so the prefix has to end in a slash. The dot
  // before the format is added for us: this prefix, iphonex and png end in /iphonex.png.
  assets.url = server->FilesUrl() + "/img/portal/splash/";
  assets.format = "png";
  // The URL is built even when the assets are marked inactive.
  assets.isActive = false;
  struct Case {
    int width, height;
    const char* file;
  };
  // 1078 x 1915 has almost the same shape as 1080 x 1920 but yields the android piece, so a near
  // match of the proportions is not enough for a phone's own picture.
  for (const Case c : {Case{1080, 1920, "iphone67.png"}, Case{1125, 2436, "iphonex.png"},
                       Case{640, 1136, "iphone5.png"}, Case{2048, 1536, "ipad.png"},
                       Case{1078, 1915, "android.png"}}) {
    SCOPED_TRACE(c.file);
    // Set before SetAssetUrl, which chooses the piece from the screen size.
    runtime.GetScreen() = {c.width, c.height};
    ServerLoadImage& image = MakeImage(c.file);
    image.SetAssetUrl(assets);
    EXPECT_EQ(image.ImageURL(), *assets.url + c.file);
    ASSERT_TRUE(Arrived(*assets.url + c.file));
    RunFor(0.05);
    EXPECT_EQ(Shown(image), Assets().at(*assets.url + c.file));
  }
  ServerLoadImage& noPrefix = MakeImage("NoPrefix");
  noPrefix.SetAssetUrl(ARPortalSubmodule::MultipleScreenAssets{});
  EXPECT_FALSE(noPrefix.ImageURL().has_value()) << "no URL is made up without a prefix";
}

TEST_F(ServerLoadImageTest, ImageGivenItsUrlAtCreationShowsAPictureAlreadyThere) {
  const std::string url = Picture("portal/hotspots/1.png");
  // Fetched through the downloader with no image involved, so the texture is in the lookup before
  // either image exists.
  Downloader().DownloadTexture2DFromURL(url);
  ASSERT_TRUE(Arrived(url));
  ServerLoadImage& inBuilder = MakeImage("InBuilder", url);
  ServerLoadImage& right = MakeImage("RightAfter");
  right.ImageURL(url);
  // No tick runs between creation and these checks, so a texture that is already there must be
  // shown at once, whether the URL was set inside the builder or after it.
  EXPECT_EQ(Shown(inBuilder), Assets().at(url));
  EXPECT_EQ(Shown(right), Assets().at(url));
}

TEST_F(ServerLoadImageTest, FullScreenPictureCoversTheScreenOnEitherSide) {
  struct Case {
    const char* picture;
    platform::AspectMode mode;
    platform::Vector2 anchorMin, anchorMax;
    platform::Vector2 size;  // on the 1080 x 1920 canvas
  };
  // The side that would leave a gap is made to overflow. The sky is twice as wide as high, so a
  // height of 1920 gives a width of 3840. The door is twice as high as wide: at full height it
  // would be only 960 wide, so the width of 1080 leads and the height becomes 2160. The splash has
  // the canvas's own shape and fits exactly, with the width leading.
  const Case cases[] = {
      {"portal/sky.png",
       platform::AspectMode::HeightControlsWidth,
       {0.5f, 0},
       {0.5f, 1},
       {3840, 1920}},
      {"portal/splash/android.png",
       platform::AspectMode::WidthControlsHeight,
       {0, 0.5f},
       {1, 0.5f},
       {1080, 1920}},
      {"portal/door.png",
       platform::AspectMode::WidthControlsHeight,
       {0, 0.5f},
       {1, 0.5f},
       {1080, 2160}},
  };
  platform::Object& canvas = Make("Canvas");
  canvas.AddComponent<platform::Canvas>().SetReferenceResolution({1080, 1920});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    platform::Object& object = Make(c.picture, &canvas);
    auto& rect = object.AddComponent<platform::RectTransform>();
    // Starts stretched over the whole canvas, so the anchors checked below can only come from the
    // cover layout.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    auto& raw = object.AddComponent<platform::RawImage>();
    auto& fitter = object.AddComponent<platform::AspectRatioFitter>();
    auto& image = object.AddComponent<ServerLoadImage>();
    auto& cover = object.AddComponent<ARPortalSubmodule::CustomUI>();
    // The parts are connected by hand before the first tick, so the component starts with all of
    // them in place.
    cover.rectTransform = &rect;
    cover.targetImage = &raw;
    cover.fitter = &fitter;
    cover.serverLoadedImage = &image;
    Tick();
    image.ImageURL(Picture(c.picture));
    // This image has no fallback, so the first texture on it is the downloaded one. The layout is
    // checked without running on, so it must be done by the time the picture shows.
    ASSERT_TRUE(RunUntil([&] { return raw.Texture() != nullptr; }));
    EXPECT_EQ(fitter.Mode(), c.mode);
    EXPECT_EQ(rect.AnchorMin().x, c.anchorMin.x);
    EXPECT_EQ(rect.AnchorMin().y, c.anchorMin.y);
    EXPECT_EQ(rect.AnchorMax().x, c.anchorMax.x);
    EXPECT_EQ(rect.AnchorMax().y, c.anchorMax.y);
    EXPECT_NEAR(rect.Size().x, c.size.x, 0.5f);
    EXPECT_NEAR(rect.Size().y, c.size.y, 0.5f);
    // A position of zero keeps the picture centred, so the overflow is shared evenly: for the sky
    // (3840 - 1080) / 2 = 1380 on each side.
    EXPECT_NEAR(rect.AnchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 0, 1e-3f);
  }
}

}  // namespace
}  // namespace touchline::testing
