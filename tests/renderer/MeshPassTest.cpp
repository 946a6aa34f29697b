#include "platform/render/MeshPass.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "tests/renderer/RenderFixture.h"

namespace touchline::testing {
namespace {

using platform::Color32;
using platform::Material;
using platform::MeshRenderer;
using platform::Vector3;
namespace property = platform::MaterialProperty;

// A camera at the origin looking along +z at a 1080 x 1920 screen; a unit at 10 ahead spans
// about 166 pixels with a 60 degree view.
class MeshPassTest : public RenderFixture {
 protected:
  platform::Object& cameraObject = Make("Camera");
  platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();

  void SetUp() override {
    RenderFixture::SetUp();
    camera.backgroundColor = platform::Color::Black();
  }

  MeshRenderer& Add(platform::Mesh mesh, Vector3 at, platform::Color colour,
                    std::string_view shader = platform::ShaderName::Unlit) {
    auto& object = Make("Solid");
    object.GetTransform().SetPosition(at);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(std::make_shared<const platform::Mesh>(std::move(mesh)));
    auto material = std::make_shared<Material>(std::string(shader));
    material->SetColor(colour);
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
  }
  // A square facing the camera.
  static platform::Mesh Facing(float size) {
    platform::Mesh plane = platform::MeshShapes::Plane(size, size);
    for (Vector3& v : plane.Vertices) v = {v.x, v.z, 0};  // turn the plane up to face -z
    return plane;
  }
  static bool Near(Color32 c, Color32 want, int tolerance = 6) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
  }
};

constexpr Color32 Red{255, 0, 0, 255}, Blue{0, 0, 255, 255}, Black{0, 0, 0, 255};

TEST_F(MeshPassTest, NearerSolidsHideFartherOnesWhateverTheDrawOrder) {
  // The far blue box is drawn last: only the depth test keeps the red one in front.
  Add(platform::MeshShapes::Box({4, 4, 1}), {0, 0, 20}, {0, 0, 1, 1}).SetSortingOrder(1);
  Add(platform::MeshShapes::Box({1, 1, 1}), {0, 0, 10}, {1, 0, 0, 1});
  Add(platform::MeshShapes::Box({6, 1, 1}), {0, 0, 30}, {0, 1, 0, 1});  // hidden behind blue
  const auto shot = Shot("depth");
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(Near(At(*shot, 540, 960), Red));
  EXPECT_TRUE(Near(At(*shot, 540 + 150, 960), Blue));
  EXPECT_TRUE(Near(At(*shot, 540, 960 + 300), Black));
}

TEST_F(MeshPassTest, ACameraDrawsOnlyIntoItsViewportAndClearsIt) {
  camera.rect = {0, 0.5f, 1, 0.5f};
  camera.backgroundColor = {0, 0, 1, 1};
  Add(platform::MeshShapes::Box({1, 1, 1}), {0, 0, 10}, {1, 0, 0, 1});
  const auto shot = Shot("viewport");
  ASSERT_NE(shot, nullptr);
  // The view's centre is the upper half's centre.
  EXPECT_TRUE(Near(At(*shot, 540, 1440), Red));
  EXPECT_TRUE(Near(At(*shot, 540, 1800), Blue));
  EXPECT_TRUE(Near(At(*shot, 540, 480), Black));
}

TEST_F(MeshPassTest, LitFacesAreBrightTowardsTheLightAndAmbientAway) {
  Add(platform::MeshShapes::Box({2, 2, 2}), {0, 0, 10}, platform::Color::White(),
      platform::ShaderName::Lit);
  auto& sun = Make("Sun");
  auto& light = sun.AddComponent<platform::Light>();
  light.ambient = 0.25f;
  sun.GetTransform().SetRotation(platform::Quaternion::Euler(0, 0, 0));  // shining along +z
  const auto lit = Shot("lit-front");
  sun.GetTransform().SetRotation(platform::Quaternion::Euler(0, 180, 0));  // from behind
  const auto dark = Shot("lit-back");
  ASSERT_TRUE(lit && dark);
  EXPECT_GT(At(*lit, 540, 960).r, 245);
  EXPECT_NEAR(At(*dark, 540, 960).r, 64, 4);
}

TEST_F(MeshPassTest, AStencilDoorShowsTheDomeThroughItOrEverywhereElse) {
  // The door marks its pixels without drawing; the dome behind it tests the mark.
  MeshRenderer& door = Add(Facing(2), {0, 0, 10}, platform::Color::White());
  Material& doorMaterial = door.GetMaterial();
  doorMaterial.SetRenderQueue(platform::RenderQueue::Geometry - 10);
  doorMaterial.SetInt(property::ColorMask, 0);
  doorMaterial.SetInt(property::ZWrite, 0);
  doorMaterial.SetInt(property::Stencil, 1);
  doorMaterial.SetInt(property::StencilComp, 8);
  doorMaterial.SetInt(property::StencilOp, 2);
  MeshRenderer& dome = Add(platform::MeshShapes::Box({40, 40, 40}), {0, 0, 0}, {1, 0, 0, 1});
  Material& domeMaterial = dome.GetMaterial();
  domeMaterial.SetInt(property::CullMode, 0);  // seen from inside
  domeMaterial.SetInt(property::Stencil, 1);
  domeMaterial.SetInt(property::StencilComp, 3);  // equal: only through the door

  const auto outside = Shot("stencil-outside");
  domeMaterial.SetInt(property::StencilComp, 6);  // not equal: all but the door
  const auto inside = Shot("stencil-inside");
  ASSERT_TRUE(outside && inside);
  EXPECT_TRUE(Near(At(*outside, 540, 960), Red));
  EXPECT_TRUE(Near(At(*outside, 540, 960 + 400), Black));
  EXPECT_TRUE(Near(At(*inside, 540, 960), Black));
  EXPECT_TRUE(Near(At(*inside, 540, 960 + 400), Red));
}

TEST_F(MeshPassTest, TexturesKeepTheirTopUpAndTransparentQueuesBlend) {
  // Red over blue, enough rows that the filtering blends only a band around the seam.
  auto picture = std::make_shared<platform::Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, y < 4 ? Red : Blue);
  }
  MeshRenderer& poster = Add(Facing(4), {0, 0, 10}, platform::Color::White());
  poster.GetMaterial().SetTexture(property::MainTex, picture);
  MeshRenderer& veil = Add(Facing(1), {0, 0, 5}, platform::Color::White());
  veil.GetMaterial().SetRenderQueue(platform::RenderQueue::Transparent);
  veil.GetMaterial().SetFloat(property::Opacity, 0.5f);

  const auto shot = Shot("texture");
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(Near(At(*shot, 540 + 250, 960 + 250), Red));  // the texture's top row
  EXPECT_TRUE(Near(At(*shot, 540 + 250, 960 - 250), Blue));
  // Half white over the red half: half way to white.
  const Color32 veiled = At(*shot, 540, 960 + 100);
  EXPECT_NEAR(veiled.r, 255, 6);
  EXPECT_NEAR(veiled.g, 128, 8);
  EXPECT_NEAR(veiled.b, 128, 8);
}

}  // namespace
}  // namespace touchline::testing
