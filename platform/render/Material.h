#pragma once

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

// What a renderer draws a surface with: the named properties its shader reads (ints, floats,
// colours, textures) and the keywords that switch its features on. A copy is a new,
// independent material, which is how a renderer gets its own (see MeshRenderer).
class Material : public Asset {
 public:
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

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::set<std::string, std::less<>>& Keywords() const { return keywords; }

  template <class Value>
  using Table = std::map<std::string, Value, std::less<>>;
  const Table<std::shared_ptr<Texture2D>>& Textures() const { return textures; }

 private:
  template <class Value>
  static void Put(Table<Value>& table, std::string_view property, Value value);

  Table<int> ints;
  Table<float> floats;
  Table<Color> colors;
  Table<std::shared_ptr<Texture2D>> textures;
  std::set<std::string, std::less<>> keywords;
};

}  // namespace touchline::platform
