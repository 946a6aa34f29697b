#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/physics/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Material;
using platform::MeshRenderer;

TEST(Material, NamedPropertiesKeepTheirKindAndUnsetOnesReadTheirFallback) {
  Material material;
  EXPECT_EQ(material.Shader(), platform::ShaderName::Lit);
  EXPECT_EQ(material.GetColor(), platform::Color::White());
  EXPECT_EQ(material.GetInt("_StencilComp", 8), 8);
  EXPECT_FALSE(material.HasProperty("_Opacity"));

  const auto version = material.Version();
  material.SetInt("_StencilComp", 3);
  material.SetFloat("_Opacity", 0.25f);
  material.SetColor({1, 0, 0, 0.5f});
  auto texture = std::make_shared<platform::Texture2D>(2, 2);
  material.SetTexture("_MainTex", texture);
  material.EnableKeyword("_NORMALMAP");
  material.EnableKeyword("_NORMALMAP");
  EXPECT_EQ(material.GetInt("_StencilComp"), 3);
  EXPECT_EQ(material.GetFloat("_Opacity"), 0.25f);
  EXPECT_EQ(material.GetColor("_Color").a, 0.5f);
  EXPECT_EQ(material.GetTexture("_MainTex"), texture);
  // A name holds one kind of value: the int is not read as a float.
  EXPECT_EQ(material.GetFloat("_StencilComp", -1), -1);
  EXPECT_TRUE(material.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_EQ(material.Keywords().size(), 1u);
  EXPECT_GT(material.Version(), version);

  const auto before = material.Version();
  material.DisableKeyword("_METALLICGLOSSMAP");  // never enabled: no change
  EXPECT_EQ(material.Version(), before);
  material.DisableKeyword("_NORMALMAP");
  EXPECT_FALSE(material.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_GT(material.Version(), before);
}

class RendererMaterials : public RuntimeFixture {};

TEST_F(RendererMaterials, AnOwnMaterialIsACopyThatChangesThatRendererAlone) {
  auto shared = std::make_shared<Material>(std::string(platform::ShaderName::Unlit));
  shared->name = "Stone";
  shared->SetColor({0.5f, 0.5f, 0.5f, 1});
  auto& first = Make("First").AddComponent<MeshRenderer>();
  auto& second = Make("Second").AddComponent<MeshRenderer>();
  first.SetSharedMaterial(shared);
  second.SetSharedMaterial(shared);

  Material& own = first.GetMaterial();
  EXPECT_TRUE(first.HasOwnMaterial());
  EXPECT_EQ(&own, first.SharedMaterial().get());
  EXPECT_EQ(&first.GetMaterial(), &own);  // made once
  EXPECT_EQ(own.name, "Stone (Instance)");
  EXPECT_EQ(own.Shader(), platform::ShaderName::Unlit);
  own.SetColor({1, 1, 1, 0});
  own.SetInt("_StencilComp", 6);

  EXPECT_EQ(shared->GetColor().a, 1);
  EXPECT_FALSE(shared->HasProperty("_StencilComp"));
  EXPECT_EQ(second.SharedMaterial(), shared);
  EXPECT_FALSE(second.HasOwnMaterial());

  // Without any material the own one starts as the default.
  auto& bare = Make("Bare").AddComponent<MeshRenderer>();
  EXPECT_EQ(bare.GetMaterial().Shader(), platform::ShaderName::Lit);
  // A new shared material replaces the own one.
  first.SetSharedMaterial(shared);
  EXPECT_FALSE(first.HasOwnMaterial());
  EXPECT_EQ(first.SharedMaterial()->GetColor().a, 1);
}

}  // namespace
}  // namespace touchline::testing
