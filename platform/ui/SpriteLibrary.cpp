#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/render/SvgRasterizer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"

namespace touchline::platform {

namespace {

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

// Four non-negative numbers, or nothing.
std::optional<SpriteBorder> ReadBorder(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) return SpriteBorder{};
  SpriteBorder border;
  std::string rest;
  if (!(in >> border.left >> border.bottom >> border.right >> border.top) || (in >> rest) ||
      border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0) {
    *error = file.string() + ": expected four numbers, left bottom right top";
    return std::nullopt;
  }
  return border;
}

}  // namespace

SpriteLibrary& SpriteLibrary::Of(Runtime& runtime) {
  SpriteLibrary& library = runtime.GetContext().Get<SpriteLibrary>();
  library.runtime = &runtime;
  return library;
}

std::filesystem::path SpriteLibrary::DefaultFolder() {
  return TOUCHLINE_ASSETS_DIR;
}

void SpriteLibrary::SetFolder(std::filesystem::path value) {
  folder = std::move(value);
  loaded.clear();
  failed.clear();
}

float SpriteLibrary::CurrentScale() const {
  if (scale > 0) return scale;
  const Screen screen = runtime ? runtime->GetScreen() : Screen{};
  return Canvas::ScaleFor(screen.width, screen.height, referenceResolution, matchWidthOrHeight);
}

std::shared_ptr<const Sprite> SpriteLibrary::Get(std::string_view name) {
  if (auto found = loaded.find(name); found != loaded.end()) return found->second;
  if (failed.contains(name)) return nullptr;
  std::string error;
  auto sprite = Load(std::string(name), &error);
  if (!sprite) {
    if (runtime) runtime->GetLog().Error("sprite '" + std::string(name) + "': " + error);
    failed.emplace(std::string(name), error);
  }
  return sprite;
}

std::shared_ptr<const Sprite> SpriteLibrary::Load(const std::string& name, std::string* error) {
  const std::filesystem::path file = folder / (name + ".svg");
  const auto bytes = ReadBytes(file);
  if (!bytes) {
    *error = "cannot read " + file.string();
    return nullptr;
  }
  const float pixelsPerUnit = CurrentScale();
  SvgPicture picture = RasterizeSvg(*bytes, pixelsPerUnit, error);
  if (!picture.texture) {
    *error = file.string() + ": " + *error;
    return nullptr;
  }
  auto border = ReadBorder(folder / (name + ".border"), error);
  if (!border) return nullptr;
  // The border file speaks in the SVG's units; sprites keep it in texture pixels.
  const SpriteBorder pixels{border->left * pixelsPerUnit, border->bottom * pixelsPerUnit,
                            border->right * pixelsPerUnit, border->top * pixelsPerUnit};
  const Rect area{0, 0, static_cast<float>(picture.texture->Width()),
                  static_cast<float>(picture.texture->Height())};
  picture.texture->name = name;
  auto sprite = std::make_shared<Sprite>(std::move(picture.texture), area, pixels, pixelsPerUnit);
  sprite->name = name;
  loaded.emplace(name, sprite);
  return sprite;
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool SpriteLibrary::LoadAll(std::string* error) {
  std::error_code code;
  if (!std::filesystem::is_directory(folder, code)) {
    *error = "assets folder " + folder.string() + " is missing";
    return false;
  }
  for (const std::string& name : Names()) {
    if (loaded.contains(name)) continue;
    if (!Load(name, error)) return false;
  }
  return true;
}

}  // namespace touchline::platform
