#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/render/Texture2D.h"
#include "platform/runtime/Asset.h"
#include "platform/runtime/Color.h"

namespace touchline::platform {

// What a surface is drawn with: named integer, float, colour and texture properties that its
// shader reads, and the shader keywords switched on. A copy is independent of the original;
// textures are shared handles.
class Material : public Asset {
 public:
  Material() = default;
  explicit Material(std::string materialName) { name = std::move(materialName); }
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  template <class T>
  using Properties = std::map<std::string, T, std::less<>>;

  // Getters give 0, 0, transparent black or null for a property that was never set.
  void SetInt(std::string_view property, int value);
  int GetInt(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  Color GetColor(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
  const std::shared_ptr<Texture2D>& GetTexture(std::string_view property) const;
  // Set under any kind.
  bool HasProperty(std::string_view property) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  // For drawing and for dumps.
  const Properties<int>& Ints() const { return ints; }
  const Properties<float>& Floats() const { return floats; }
  const Properties<Color>& Colors() const { return colors; }
  const Properties<std::shared_ptr<Texture2D>>& Textures() const { return textures; }
  const std::set<std::string, std::less<>>& Keywords() const { return keywords; }

 private:
  Properties<int> ints;
  Properties<float> floats;
  Properties<Color> colors;
  Properties<std::shared_ptr<Texture2D>> textures;
  std::set<std::string, std::less<>> keywords;
};

}  // namespace touchline::platform
