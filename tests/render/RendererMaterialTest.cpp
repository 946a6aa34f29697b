#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Material;

class RendererMaterialTest : public RuntimeFixture {};

TEST_F(RendererMaterialTest, EachRendererChangesItsOwnCopyOfASharedMaterial) {
  auto shared = std::make_shared<Material>();
  shared->name = "Dome";
  shared->SetInt("_StencilComp", 3);
  shared->EnableKeyword("_NORMALMAP");
  auto& first = Make("First").AddComponent<platform::MeshRenderer>();
  auto& second = Make("Second").AddComponent<platform::MeshRenderer>();
  first.SetSharedMaterial(shared);
  second.SetSharedMaterial(shared);

  auto picture = std::make_shared<platform::Texture2D>(2, 2);
  Material& own = first.GetMaterial();
  own.SetInt("_StencilComp", 6);
  own.SetTexture("_MainTex", picture);
  own.DisableKeyword("_NORMALMAP");
  EXPECT_TRUE(first.HasOwnMaterial());
  EXPECT_EQ(&first.GetMaterial(), &own) << "made once";
  EXPECT_EQ(own.GetTexture("_MainTex"), picture);
  EXPECT_EQ(second.SharedMaterial()->GetInt("_StencilComp"), 3);
  EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr);
  EXPECT_FALSE(shared->HasProperty("_MainTex"));
  EXPECT_TRUE(shared->IsKeywordEnabled("_NORMALMAP"));
  EXPECT_EQ(shared->GetFloat("_Opacity", 1), 1) << "never set: the fallback";
}

}  // namespace
}  // namespace touchline::testing
