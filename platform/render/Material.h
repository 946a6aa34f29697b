#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/runtime/Asset.h"
#include "platform/runtime/Color.h"

namespace touchline::platform {

class Texture2D;

// Names the built-in shaders read. Int properties take the usual graphics enumerations:
// comparisons 0 disabled, 1 never, 2 less, 3 equal, 4 less-or-equal, 5 greater, 6 not equal,
// 7 greater-or-equal, 8 always; culling 0 off, 1 front, 2 back; stencil operations 0 keep,
// 1 zero, 2 replace.
namespace MaterialProperty {
inline constexpr std::string_view Color = "_Color";              // colour, white by default
inline constexpr std::string_view MainTex = "_MainTex";          // texture multiplied in, if set
inline constexpr std::string_view Opacity = "_Opacity";          // float, 1 by default
inline constexpr std::string_view CullMode = "_CullMode";        // int, back by default
inline constexpr std::string_view ZWrite = "_ZWrite";            // int, 1 writes depth
inline constexpr std::string_view ZTest = "_ZTest";              // int comparison, less-or-equal
inline constexpr std::string_view Stencil = "_Stencil";          // int stencil reference
inline constexpr std::string_view StencilComp = "_StencilComp";  // int comparison, disabled
inline constexpr std::string_view StencilOp = "_StencilOp";      // int operation on pass, keep
inline constexpr std::string_view ColorMask = "_ColorMask";      // int, 0 writes no colour
// Blend factors of transparent queues: 1 one, 5 source alpha, 10 one minus source alpha, ...;
// one and one minus source alpha by default (colours are premultiplied), one and one adds.
inline constexpr std::string_view SrcBlend = "_SrcBlend";
inline constexpr std::string_view DstBlend = "_DstBlend";
// Read by lit shaders with their keyword on: a tangent-space normal map, and metal (red) and
// smoothness (alpha).
inline constexpr std::string_view BumpMap = "_BumpMap";
inline constexpr std::string_view MetallicGlossMap = "_MetallicGlossMap";
}  // namespace MaterialProperty

// Features of the lit shader, switched on per material.
namespace ShaderKeyword {
inline constexpr std::string_view NormalMap = "_NORMALMAP";
inline constexpr std::string_view MetallicGlossMap = "_METALLICGLOSSMAP";
}  // namespace ShaderKeyword

// Shaders the renderer knows by name.
namespace ShaderName {
// Colour (times the main texture) as it is.
inline constexpr std::string_view Unlit = "Unlit";
// Colour (times the main texture) lit by the scene's light on each flat face.
inline constexpr std::string_view Lit = "Lit";
}  // namespace ShaderName

// Draw order of materials: lower queues draw first. Queues above AlphaTest draw after every
// opaque one, back to front, blended by their alpha.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
inline constexpr bool IsTransparent(int queue) {
  return queue > 2500;
}
}  // namespace RenderQueue

// What a renderer draws a mesh with: a shader by name, the named properties it reads (ints,
// floats, colours, textures) and the keywords that switch its features on. A copy is a new,
// independent material, which is how a renderer gets its own (see MeshRenderer).
class Material : public Asset {
 public:
  explicit Material(std::string shader = std::string(ShaderName::Lit));

  const std::string& Shader() const { return shader; }
  void SetShader(std::string value);
  int GetRenderQueue() const { return renderQueue; }
  void SetRenderQueue(int queue);

  void SetInt(std::string_view property, int value);
  void SetFloat(std::string_view property, float value);
  void SetColor(std::string_view property, Color value);
  void SetTexture(std::string_view property, std::shared_ptr<Texture2D> value);
  // Reads give `fallback` for a property never set.
  int GetInt(std::string_view property, int fallback = 0) const;
  float GetFloat(std::string_view property, float fallback = 0) const;
  Color GetColor(std::string_view property, Color fallback = Color::White()) const;
  std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  // The main colour, "_Color".
  Color GetColor() const { return GetColor(MaterialProperty::Color); }
  void SetColor(Color value) { SetColor(MaterialProperty::Color, value); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::set<std::string, std::less<>>& Keywords() const { return keywords; }

  template <class Value>
  using Table = std::map<std::string, Value, std::less<>>;
  // Every texture property, for whoever walks them (an image cache, a dump).
  const Table<std::shared_ptr<Texture2D>>& Textures() const { return textures; }

  // Grows with every change (setting what is there already is none), so that whoever caches
  // what it read can tell it is stale.
  std::uint64_t Version() const { return version; }

 private:
  template <class Value>
  void Put(Table<Value>& table, std::string_view property, Value value);

  std::string shader;
  int renderQueue = RenderQueue::Geometry;
  Table<int> ints;
  Table<float> floats;
  Table<Color> colors;
  Table<std::shared_ptr<Texture2D>> textures;
  std::set<std::string, std::less<>> keywords;
  std::uint64_t version = 1;
};

}  // namespace touchline::platform
