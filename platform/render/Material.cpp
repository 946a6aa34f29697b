#include "platform/render/Material.h"

namespace touchline::platform {
namespace {

template <class T>
void Put(Material::Properties<T>& properties, std::string_view property, T value) {
  if (auto found = properties.find(property); found != properties.end()) {
    found->second = std::move(value);
  } else {
    properties.emplace(std::string(property), std::move(value));
  }
}

template <class T>
const T& Read(const Material::Properties<T>& properties, std::string_view property,
              const T& fallback) {
  auto found = properties.find(property);
  return found != properties.end() ? found->second : fallback;
}

}  // namespace

void Material::SetInt(std::string_view property, int value) {
  Put(ints, property, value);
}

int Material::GetInt(std::string_view property) const {
  return Read(ints, property, 0);
}

void Material::SetFloat(std::string_view property, float value) {
  Put(floats, property, value);
}

float Material::GetFloat(std::string_view property) const {
  return Read(floats, property, 0.0f);
}

void Material::SetColor(std::string_view property, Color value) {
  Put(colors, property, value);
}

Color Material::GetColor(std::string_view property) const {
  return Read(colors, property, Color::Clear());
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
  Put(textures, property, std::move(texture));
}

const std::shared_ptr<Texture2D>& Material::GetTexture(std::string_view property) const {
  static const std::shared_ptr<Texture2D> none;
  return Read(textures, property, none);
}

bool Material::HasProperty(std::string_view property) const {
  return ints.contains(property) || floats.contains(property) || colors.contains(property) ||
         textures.contains(property);
}

void Material::EnableKeyword(std::string_view keyword) {
  if (!keywords.contains(keyword)) keywords.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  if (auto found = keywords.find(keyword); found != keywords.end()) keywords.erase(found);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return keywords.contains(keyword);
}

}  // namespace touchline::platform
