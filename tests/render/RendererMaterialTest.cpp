/*
 * Checks how a renderer moves from a shared material to a copy of its own. After an assignment it
 * uses the very object it was given; the first GetMaterial call makes a copy, later calls return
 * that same copy, and a new assignment drops it. SharedMaterial reports whatever is in use at the
 * moment without making a copy.
 */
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
  // From here the first renderer is detached: writes through this reference must reach neither the
  // shared material nor the second renderer.
  Material& own = first.GetMaterial();
  own.SetInt("_StencilComp", 6);
  own.SetTexture("_MainTex", picture);
  own.DisableKeyword("_NORMALMAP");
  EXPECT_TRUE(first.HasOwnMaterial());
  EXPECT_EQ(&first.GetMaterial(), &own) << "made once";
  EXPECT_EQ(own.GetTexture("_MainTex"), picture);
  // Read through SharedMaterial, since GetMaterial would give the second renderer its own copy and
  // no longer show the shared one.
  EXPECT_EQ(second.SharedMaterial()->GetInt("_StencilComp"), 3);
  EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr);
  EXPECT_FALSE(shared->HasProperty("_MainTex"));
  EXPECT_TRUE(shared->IsKeywordEnabled("_NORMALMAP"));
  EXPECT_EQ(shared->GetFloat("_Opacity", 1), 1) << "never set: the fallback";
}

TEST_F(RendererMaterialTest, AnOwnCopyIsNamedAfterItsOriginAndANewSharedMaterialReplacesIt) {
  auto shared = std::make_shared<Material>(std::string(platform::ShaderName::Unlit));
  shared->name = "Stone";
  auto& renderer = Make("Stone").AddComponent<platform::MeshRenderer>();
  renderer.SetSharedMaterial(shared);
  Material& own = renderer.GetMaterial();
  EXPECT_EQ(own.name, "Stone (Instance)");
  EXPECT_EQ(own.Shader(), platform::ShaderName::Unlit);
  EXPECT_EQ(renderer.SharedMaterial().get(), &own) << "it draws with its own copy now";

  // This replaces the renderer's copy, so the reference taken above is not used after this point.
  renderer.SetSharedMaterial(shared);
  EXPECT_FALSE(renderer.HasOwnMaterial());
  EXPECT_EQ(renderer.SharedMaterial(), shared);
  // Without any material the own one starts as the default lit white.
  auto& bare = Make("Bare").AddComponent<platform::MeshRenderer>();
  EXPECT_EQ(bare.GetMaterial().Shader(), platform::ShaderName::Lit);
  EXPECT_EQ(bare.GetMaterial().GetColor(), platform::Color::White());
}

}  // namespace
}  // namespace touchline::testing
