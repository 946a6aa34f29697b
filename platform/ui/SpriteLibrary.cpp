/*
 * Turns named SVG pictures into sprites, rasterized at the current scale and kept for reuse.
 * Pictures come from a folder when one is set, otherwise from the built-in art; Read hides that
 * difference from Load, which rasterizes, converts the border and stores the sprite. Get loads on
 * demand and remembers failures, while LoadAll loads the listed names in advance and stops at the
 * first error.
 */
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/render/SvgRasterizer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/BuiltInArt.h"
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
std::optional<SpriteBorder> ParseBorder(const std::string& text, const std::string& file,
                                        std::string* error) {
  std::istringstream in(text);
  SpriteBorder border;
  std::string rest;
  // Reading a further word must fail, so a fifth value or trailing text is refused along with
  // missing or negative numbers.
  if (!(in >> border.left >> border.bottom >> border.right >> border.top) || (in >> rest) ||
      border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0) {
    *error = file + ": expected four numbers, left bottom right top";
    return std::nullopt;
  }
  return border;
}

const ArtFile* BuiltIn(std::string_view name) {
  const auto art = BuiltInArt();
  const auto found =
      std::lower_bound(art.begin(), art.end(), name,
                       [](const ArtFile& file, std::string_view n) { return file.name < n; });
  return found != art.end() && found->name == name ? &*found : nullptr;
}

}  // namespace

SpriteLibrary& SpriteLibrary::Of(Runtime& runtime) {
  SpriteLibrary& library = runtime.GetContext().Get<SpriteLibrary>();
  // Set on each call; without a runtime CurrentScale falls back to a default Screen and Get logs
  // nothing.
  library.runtime = &runtime;
  return library;
}

void SpriteLibrary::SetFolder(std::filesystem::path value) {
  folder = std::move(value);
  // The same names now stand for other pictures, and a name that failed may exist in the new
  // folder. Sprites already handed out live on through their shared pointers.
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
  // A failed name is not tried again here, so its error is logged once instead of on every call.
  if (failed.contains(name)) return nullptr;
  std::string error;
  auto sprite = Load(std::string(name), &error);
  if (!sprite) {
    if (runtime) runtime->GetLog().Error("sprite '" + std::string(name) + "': " + error);
    failed.emplace(std::string(name), error);
  }
  return sprite;
}

bool SpriteLibrary::Read(const std::string& name, std::vector<std::uint8_t>& svg,
                         std::optional<std::string>& border, std::string* error) const {
  if (folder.empty()) {
    const ArtFile* file = BuiltIn(name);
    if (file == nullptr) {
      *error = "no picture '" + name + "' in the built-in art";
      return false;
    }
    svg.assign(file->svg.begin(), file->svg.end());
    // Left unset when empty, which Load takes as a border of zeros.
    if (!file->border.empty()) border = std::string(file->border);
    return true;
  }
  const std::filesystem::path file = folder / (name + ".svg");
  auto bytes = ReadBytes(file);
  if (!bytes) {
    *error = "cannot read " + file.string();
    return false;
  }
  svg = std::move(*bytes);
  // The border file is optional; one that exists but is empty is passed on and fails in
  // ParseBorder.
  if (std::ifstream in(folder / (name + ".border")); in) {
    std::ostringstream text;
    text << in.rdbuf();
    border = text.str();
  }
  return true;
}

std::shared_ptr<const Sprite> SpriteLibrary::Load(const std::string& name, std::string* error) {
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> borderText;
  if (!Read(name, bytes, borderText, error)) return nullptr;
  const std::string file = folder.empty() ? name + ".svg" : (folder / (name + ".svg")).string();
  const float pixelsPerUnit = CurrentScale();
  SvgPicture picture = RasterizeSvg(bytes, pixelsPerUnit, error);
  if (!picture.texture) {
    *error = file + ": " + *error;
    return nullptr;
  }
  // Starts as zeros, so nullopt after this can only mean that parsing failed.
  std::optional<SpriteBorder> border = SpriteBorder{};
  if (borderText) {
    const std::string borderFile = file.substr(0, file.size() - 4) + ".border";
    border = ParseBorder(*borderText, borderFile, error);
  }
  if (!border) return nullptr;
  // The border file speaks in the SVG's units; sprites keep it in texture pixels.
  const SpriteBorder pixels{border->left * pixelsPerUnit, border->bottom * pixelsPerUnit,
                            border->right * pixelsPerUnit, border->top * pixelsPerUnit};
  const Rect area{0, 0, static_cast<float>(picture.texture->Width()),
                  static_cast<float>(picture.texture->Height())};
  // Named and measured before the move below, which leaves picture.texture empty.
  picture.texture->name = name;
  // Border and scale go together: 12 SVG units at scale 2 become 24 pixels, which at 2 pixels per
  // unit span 12 canvas units again.
  auto sprite = std::make_shared<Sprite>(std::move(picture.texture), area, pixels, pixelsPerUnit);
  sprite->name = name;
  loaded.emplace(name, sprite);
  return sprite;
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  if (folder.empty()) {
    for (const ArtFile& file : BuiltInArt()) names.emplace_back(file.name);
    return names;
  }
  std::error_code ignored;
  // With the error code, a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool SpriteLibrary::LoadAll(std::string* error) {
  std::error_code code;
  // Needed because Names() returns an empty list for a missing folder, and the loop would then
  // report success.
  if (!folder.empty() && !std::filesystem::is_directory(folder, code)) {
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
