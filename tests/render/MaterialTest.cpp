#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Material;

TEST(Material, UnsetPropertiesReadAsZeroAndACopyChangesAlone) {
  Material original("Stone");
  EXPECT_EQ(original.GetInt("_StencilComp"), 0);
  EXPECT_EQ(original.GetFloat("_Opacity"), 0);
  EXPECT_EQ(original.GetColor("_Color"), platform::Color::Clear());
  EXPECT_EQ(original.GetTexture("_MainTex"), nullptr);
  EXPECT_FALSE(original.HasProperty("_Opacity"));

  auto picture = std::make_shared<platform::Texture2D>(2, 2);
  original.SetFloat("_Opacity", 0.5f);
  original.SetTexture("_MainTex", picture);
  original.EnableKeyword("_NORMALMAP");
  Material copy = original;
  copy.SetFloat("_Opacity", 1);
  copy.SetTexture("_MainTex", nullptr);
  copy.DisableKeyword("_NORMALMAP");
  copy.SetInt("_CullMode", 2);

  EXPECT_EQ(original.GetFloat("_Opacity"), 0.5f);
  EXPECT_EQ(original.GetTexture("_MainTex"), picture);
  EXPECT_TRUE(original.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_FALSE(original.HasProperty("_CullMode"));
  EXPECT_EQ(copy.GetFloat("_Opacity"), 1);
  EXPECT_TRUE(copy.HasProperty("_MainTex")) << "set to nothing is still set";
  EXPECT_FALSE(copy.IsKeywordEnabled("_NORMALMAP"));
}

class MeshRendererTest : public RuntimeFixture {};

TEST_F(MeshRendererTest, EachRendererDrawsWithItsOwnCopyOfTheMaterial) {
  Material shared("Dome");
  shared.SetInt("_StencilComp", 3);
  auto& first = Make("First").AddComponent<platform::MeshRenderer>();
  auto& second = Make("Second").AddComponent<platform::MeshRenderer>();
  first.SetMaterial(shared);
  second.SetMaterial(shared);
  first.GetMaterial().SetInt("_StencilComp", 6);
  EXPECT_EQ(second.GetMaterial().GetInt("_StencilComp"), 3);
  EXPECT_EQ(shared.GetInt("_StencilComp"), 3);
}

}  // namespace
}  // namespace touchline::testing
