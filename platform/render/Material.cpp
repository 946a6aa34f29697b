/*
 * Keeps a material's shader name, draw queue, keywords and four typed property tables, and counts
 * changes to them in one version number. Typed setters all go through Put and typed getters
 * through Find. A write that changes nothing leaves the version alone, so a cache comparing
 * versions is not made stale for nothing.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture2D.h"

namespace touchline::platform {

namespace {

// Gives a copy of the stored value, or the fallback when the name is absent. The tables compare
// with std::less<>, so a string_view is looked up without building a std::string.
template <class Table, class Value>
Value Find(const Table& table, std::string_view property, Value fallback) {
  const auto found = table.find(property);
  return found != table.end() ? found->second : fallback;
}

}  // namespace

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

void Material::SetShader(std::string value) {
  if (shader == value) return;
  shader = std::move(value);
  ++version;
}

void Material::SetRenderQueue(int queue) {
  if (renderQueue == queue) return;
  renderQueue = queue;
  ++version;
}

// Textures compare by pointer, so setting the same texture object again is no change even if its
// pixels differ. Each table is separate: one name can hold an int and a float at once, and writing
// one leaves the other.
template <class Value>
void Material::Put(Table<Value>& table, std::string_view property, Value value) {
  const auto found = table.find(property);
  if (found != table.end()) {
    // The same value again is no change: a frame drawn with it stays as it is.
    if (found->second == value) return;
    found->second = std::move(value);
  } else {
    table.emplace(std::string(property), std::move(value));
  }
  ++version;
}

void Material::SetInt(std::string_view property, int value) {
  Put(ints, property, value);
}
void Material::SetFloat(std::string_view property, float value) {
  Put(floats, property, value);
}
void Material::SetColor(std::string_view property, Color value) {
  Put(colors, property, value);
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> value) {
  Put(textures, property, std::move(value));
}

int Material::GetInt(std::string_view property, int fallback) const {
  return Find(ints, property, fallback);
}
float Material::GetFloat(std::string_view property, float fallback) const {
  return Find(floats, property, fallback);
}
Color Material::GetColor(std::string_view property, Color fallback) const {
  return Find(colors, property, fallback);
}
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
  return Find(textures, property, std::shared_ptr<Texture2D>());
}

bool Material::HasProperty(std::string_view property) const {
  return ints.contains(property) || floats.contains(property) || colors.contains(property) ||
         textures.contains(property);
}

void Material::EnableKeyword(std::string_view keyword) {
  // emplace reports whether the keyword was new; enabling it twice raises the version once.
  if (keywords.emplace(keyword).second) ++version;
}

void Material::DisableKeyword(std::string_view keyword) {
  const auto found = keywords.find(keyword);
  if (found == keywords.end()) return;
  keywords.erase(found);
  ++version;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return keywords.contains(keyword);
}

}  // namespace touchline::platform
