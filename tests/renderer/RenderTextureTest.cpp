/*
 * Checks that a camera can draw into an off-screen texture and that its pixels can be read back
 * into a Texture2D. CaptureScene builds the same two-camera scene on top of whichever runtime
 * fixture it is given: RenderFixture attaches a context in SetUp, while RuntimeFixture leaves that
 * to the first read. The tests play a frame or read straight away, then compare a few pixels with
 * flat colours. Rows in a read copy count from the top, whereas At() counts screen rows from the
 * bottom.
 */
#include "platform/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "tests/renderer/RenderFixture.h"

namespace touchline::testing {
namespace {

using platform::Color32;
using platform::RenderTexture;
using platform::Texture2D;
using platform::TextureFormat;

constexpr Color32 Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255};

// Allows a drift of 6 per colour channel, so 249 passes for 255 and 248 does not, but alpha must
// be exactly 255.
bool Near(Color32 c, Color32 want) {
  return std::abs(c.r - want.r) <= 6 && std::abs(c.g - want.g) <= 6 &&
         std::abs(c.b - want.b) <= 6 && c.a == 255;
}

// The screen's camera sees blue; a second camera, over green, sees a red box above its centre
// and draws into a texture of its own size.
template <class Base>
class CaptureScene : public Base {
 protected:
  // These initialisers run while the fixture is constructed, before SetUp, so Base must be able to
  // make objects by then.
  platform::Camera& screenCamera = Camera("Screen", {0, 0, 1, 1});
  platform::Camera& captureCamera = Camera("Capture", {0, 1, 0, 1});
  std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(200, 100, 24);

  void SetUp() override {
    Base::SetUp();
    captureCamera.targetTexture = target;
    auto& box = this->Make("Box");
    // A height of 5 centred at 2.5 spans y from 0 to 5, so the box's lower edge is level with the
    // camera and the view's centre splits red from green.
    box.GetTransform().SetPosition({0, 2.5f, 10});
    auto& renderer = box.template AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::make_shared<const platform::Mesh>(platform::MeshShapes::Box({40, 5, 1})));
    auto material = std::make_shared<platform::Material>(std::string(platform::ShaderName::Unlit));
    material->SetColor({1, 0, 0, 1});
    renderer.SetSharedMaterial(std::move(material));
  }

  platform::Camera& Camera(std::string name, platform::Color background) {
    auto& camera = this->Make(std::move(name)).template AddComponent<platform::Camera>();
    camera.backgroundColor = background;
    return camera;
  }
};

class RenderTextureTest : public CaptureScene<RenderFixture> {
 protected:
  void SetUp() override {
    CaptureScene::SetUp();
    // The screen's camera looks away from the box.
    screenCamera.GetTransform().SetRotation(platform::Quaternion::Euler(0, 180, 0));
  }
};

TEST_F(RenderTextureTest, TheCaptureCameraDrawsIntoItsTextureAndTheReadCopyKeepsItsTopUp) {
  const auto shot = Shot("render-texture-screen");
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(Near(At(*shot, 540, 960), Blue)) << "the texture's camera draws nothing on screen";
  EXPECT_TRUE(Near(At(*shot, 540, 1800), Blue));

  Texture2D photo(200, 100, TextureFormat::RGB24);
  std::string error;
  ASSERT_TRUE(Renderer().ReadPixels(*target, photo, &error)) << error;
  Keep(photo, "render-texture-photo");
  // Rows top first: the box above the view's centre is in the upper rows.
  EXPECT_TRUE(Near(photo.GetPixel(100, 20), Red));
  EXPECT_TRUE(Near(photo.GetPixel(100, 80), Green));
  EXPECT_TRUE(Near(photo.GetPixel(0, 99), Green));
}

TEST_F(RenderTextureTest, ASmallerDestinationGetsTheLowerLeftCornerAndAResizedTargetIsRemade) {
  Tick();
  Texture2D corner(50, 50, TextureFormat::RGB24);
  std::string error;
  ASSERT_TRUE(Renderer().ReadPixels(*target, corner, &error)) << error;
  // The lower 50 of the target's 100 rows lie below the view's centre, so the copy's bottom row
  // shows background.
  EXPECT_TRUE(Near(corner.GetPixel(0, 49), Green));

  // No Tick follows this swap, so the read itself has to bring the new texture up to date. Its
  // middle is row 40 of 80, which puts row 30 on the box and row 79 on the background.
  target = std::make_shared<RenderTexture>(40, 80, 24);
  captureCamera.targetTexture = target;
  Texture2D tall(40, 80, TextureFormat::RGB24);
  ASSERT_TRUE(Renderer().ReadPixels(*target, tall, &error)) << error;
  EXPECT_TRUE(Near(tall.GetPixel(20, 30), Red)) << "the read draws the frame the texture missed";
  EXPECT_TRUE(Near(tall.GetPixel(20, 79), Green));
}

TEST_F(RenderTextureTest, ATextureNoCameraDrawsIntoCannotBeRead) {
  Tick();
  RenderTexture unused(10, 10, 24);
  Texture2D photo(10, 10, TextureFormat::RGB24);
  std::string error;
  EXPECT_FALSE(Renderer().ReadPixels(unused, photo, &error));
  EXPECT_FALSE(error.empty());
}

// A run without a window gets GL only when a texture is read.
class RenderTextureOnDemandTest : public CaptureScene<RuntimeFixture> {
 protected:
  std::unique_ptr<platform::HeadlessContext> context;
  int attachments = 0;

  // The runtime's objects end while the renderer is still attached, and Detach runs while the
  // context still exists, since that member is destroyed only with the fixture.
  void TearDown() override {
    RuntimeFixture::TearDown();
    runtime.GetSystem<platform::RenderSystem>().Detach();
  }
};

TEST_F(RenderTextureOnDemandTest, TheFirstReadAttachesAContextAndAFailedAttachIsNotRetried) {
  auto& render = runtime.GetSystem<platform::RenderSystem>();
  Texture2D photo(200, 100, TextureFormat::RGB24);
  std::string error;
  EXPECT_FALSE(render.ReadPixels(*target, photo, &error)) << "no context and no way to make one";

  bool failAttach = true;
  render.SetAttachOnDemand([&](platform::RenderSystem& system, std::string* why) {
    ++attachments;
    if (failAttach) {
      *why = "refused by the test";
      return false;
    }
    context = platform::HeadlessContext::Create(320, 240, why);
    const auto fonts = platform::FindFontFiles({}, why);
    return context && fonts && system.Attach(*context, *fonts, false, why);
  });
  Tick();
  EXPECT_FALSE(render.ReadPixels(*target, photo, &error));
  EXPECT_NE(error.find("refused by the test"), std::string::npos) << error;
  // This read must fail without calling the callback again, which the count of 1 proves. The read
  // made before a callback was set does not use up the one attempt.
  EXPECT_FALSE(render.ReadPixels(*target, photo, &error));
  EXPECT_EQ(attachments, 1);
}

TEST_F(RenderTextureOnDemandTest, AHeadlessRunDrawsTheTextureWhenItIsRead) {
  auto& render = runtime.GetSystem<platform::RenderSystem>();
  render.SetAttachOnDemand([&](platform::RenderSystem& system, std::string* why) {
    ++attachments;
    context = platform::HeadlessContext::Create(320, 240, why);
    const auto fonts = platform::FindFontFiles({}, why);
    // The order of the && terms keeps context and fonts from being dereferenced when they are
    // missing. The context's 320 x 240 need not match the 200 x 100 target.
    return context && fonts && system.Attach(*context, *fonts, false, why);
  });
  RunFor(0.1);
  EXPECT_EQ(attachments, 0) << "nothing read yet, so no GL";
  Texture2D photo(200, 100, TextureFormat::RGB24);
  std::string error;
  ASSERT_TRUE(render.ReadPixels(*target, photo, &error)) << error;
  EXPECT_EQ(attachments, 1);
  EXPECT_TRUE(Near(photo.GetPixel(100, 20), Red));
  EXPECT_TRUE(Near(photo.GetPixel(100, 80), Green));
}

}  // namespace
}  // namespace touchline::testing
