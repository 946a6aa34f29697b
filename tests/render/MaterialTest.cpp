/*
 * Drives one material through its defaults, typed named properties, keywords and version counter.
 * All steps share that object, so the later expectations build on the sets made before them. The
 * version is sampled twice: once to show that changes raise it, and once to show that a call
 * without effect leaves it alone.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/render/Texture2D.h"

namespace touchline::testing {
namespace {

using platform::Material;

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
  // Enabling twice must not store a duplicate, so the keyword count below stays at 1.
  material.EnableKeyword("_NORMALMAP");
  EXPECT_EQ(material.GetInt("_StencilComp"), 3);
  EXPECT_EQ(material.GetFloat("_Opacity"), 0.25f);
  // SetColor without a name writes "_Color", so the named read returns the same alpha of 0.5.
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

}  // namespace
}  // namespace touchline::testing
