#include "platform/render/MeshPass.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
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
  // A door that marks its pixels with stencil 1 without drawing them, before the opaque queue.
  static void MarksStencil(MeshRenderer& door) {
    Material& material = door.GetMaterial();
    material.SetRenderQueue(platform::RenderQueue::Geometry - 10);
    material.SetInt(property::ColorMask, 0);
    material.SetInt(property::ZWrite, 0);
    material.SetInt(property::Stencil, 1);
    material.SetInt(property::StencilComp, 8);
    material.SetInt(property::StencilOp, 2);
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
  MarksStencil(Add(Facing(2), {0, 0, 10}, platform::Color::White()));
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

TEST_F(MeshPassTest, ShaderKeywordsSwitchTheNormalAndMetallicGlossMapsOnAndOff) {
  // A light across the view: a flat face turned to the camera gets half of it.
  auto& sun = Make("Sun");
  sun.GetTransform().SetRotation(platform::Quaternion::Euler(0, 60, 0));
  auto& light = sun.AddComponent<platform::Light>();
  light.ambient = 0;
  const auto flat = [](Color32 c) {
    auto map = std::make_shared<platform::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) map->SetPixel(x, y, c);
    }
    return map;
  };
  MeshRenderer& wall = Add(Facing(6), {0, 0, 10}, {0.5f, 0.5f, 0.5f, 1}, platform::ShaderName::Lit);
  Material& material = wall.GetMaterial();
  // Normals leaning sideways, and a smooth metal.
  material.SetTexture(property::BumpMap, flat({230, 128, 160, 255}));
  material.SetTexture(property::MetallicGlossMap, flat({255, 0, 0, 255}));
  const auto plain = Shot("keywords-off");
  material.EnableKeyword(platform::ShaderKeyword::NormalMap);
  const auto bumped = Shot("normal-map");
  material.DisableKeyword(platform::ShaderKeyword::NormalMap);
  material.SetTexture(property::BumpMap, flat({128, 128, 255, 255}));
  material.EnableKeyword(platform::ShaderKeyword::NormalMap);
  const auto level = Shot("flat-normal-map");
  ASSERT_TRUE(plain && bumped && level);
  const int base = At(*plain, 540, 960).r;
  EXPECT_NEAR(base, 64, 4) << "half the light on half grey";
  EXPECT_GT(std::abs(At(*bumped, 540, 960).r - base), 20) << "the bent normals change the light";
  EXPECT_NEAR(At(*level, 540, 960).r, base, 3) << "a flat normal map changes nothing";

  // The highlight: light from behind the camera straight back into it, off a smooth metal.
  sun.GetTransform().SetRotation(platform::Quaternion::Identity());
  material.DisableKeyword(platform::ShaderKeyword::NormalMap);
  const auto matte = Shot("matte");
  material.EnableKeyword(platform::ShaderKeyword::MetallicGlossMap);
  const auto shiny = Shot("metallic-gloss");
  material.SetTexture(property::MetallicGlossMap, nullptr);
  const auto noMap = Shot("metallic-gloss-without-map");
  ASSERT_TRUE(matte && shiny && noMap);
  EXPECT_NEAR(At(*matte, 540, 960).r, 128, 4);
  EXPECT_GT(At(*shiny, 540, 960).r, At(*matte, 540, 960).r + 30);
  EXPECT_NEAR(At(*noMap, 540, 960).r, At(*matte, 540, 960).r, 3);
}

TEST_F(MeshPassTest, BlendFactorsComeFromTheMaterial) {
  Add(Facing(4), {0, 0, 10}, {0, 0, 1, 1});
  MeshRenderer& glow = Add(Facing(1), {0, 0, 5}, {1, 0, 0, 1});
  Material& material = glow.GetMaterial();
  material.SetRenderQueue(platform::RenderQueue::Transparent);
  material.SetInt(property::SrcBlend, 1);
  material.SetInt(property::DstBlend, 1);
  const auto shot = Shot("additive");
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(Near(At(*shot, 540, 960), {255, 0, 255, 255})) << "red added to blue";
}

TEST_F(MeshPassTest, AWorldSpaceCanvasDrawsItsImagesInTheSceneMaskedByTheirMaterials) {
  // A panel of 200 x 200 canvas units, a centimetre each, 10 ahead of the camera.
  auto& panel = Make("Panel");
  auto& canvas = panel.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::WorldSpace);
  auto& rect = *panel.GetComponent<platform::RectTransform>();
  rect.SetSizeDelta({200, 200});
  panel.GetTransform().SetPosition({0, 0, 10});
  panel.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  auto& picture = Make("Picture", &panel);
  auto& pictureRect = picture.AddComponent<platform::RectTransform>();
  pictureRect.SetAnchors({0, 0}, {1, 1});
  pictureRect.SetSizeDelta({0, 0});
  auto& image = picture.AddComponent<platform::RawImage>();
  image.SetColor({1, 0, 0, 1});

  const auto open = Shot("world-canvas");
  // A door over the left half marks the stencil; the picture then shows only through it.
  MarksStencil(Add(Facing(1), {-0.5f, 0, 9}, platform::Color::White()));
  image.GetMaterial().SetInt(property::Stencil, 1);
  image.GetMaterial().SetInt(property::StencilComp, 3);
  const auto masked = Shot("world-canvas-masked");
  panel.SetLayer(5);
  camera.cullingMask = ~(1u << 5);
  const auto hidden = Shot("world-canvas-culled");
  ASSERT_TRUE(open && masked && hidden);
  // 2 wide at 10 ahead: about 333 pixels across.
  EXPECT_TRUE(Near(At(*open, 540 - 100, 960), Red));
  EXPECT_TRUE(Near(At(*open, 540 + 100, 960), Red));
  EXPECT_TRUE(Near(At(*open, 540, 960 + 250), Black));
  EXPECT_TRUE(Near(At(*masked, 540 - 100, 960), Red));
  EXPECT_TRUE(Near(At(*masked, 540 + 100, 960), Black));
  EXPECT_TRUE(Near(At(*hidden, 540 - 100, 960), Black));
}

}  // namespace
}  // namespace touchline::testing
