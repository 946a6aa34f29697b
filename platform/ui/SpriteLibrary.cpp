/*
 * Turns SVG art into sprites on shared atlas pages and remembers the outcome by name. A request
 * that misses the caches goes through Read for the bytes and border text, Draw to rasterize them,
 * and Pack to place the picture and record the sprite. LoadAll takes the same steps for the whole
 * set, but draws everything before it packs anything, so that the page size can be chosen from the
 * total. SetFolder drops the atlas and the caches together, while a change of scale affects only
 * pictures drawn after it.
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

// The largest atlas page made for a whole folder at once; every driver takes 4096.
constexpr int MostPageSize = 4096;

// An empty file gives an empty vector; only a file that cannot be opened gives nothing.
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
  // The read into `rest` has to fail: "4 4 8 8" passes, while "4 4 8 8 px" leaves a fifth word and
  // is refused, as are three numbers or a negative one.
  if (!(in >> border.left >> border.bottom >> border.right >> border.top) || (in >> rest) ||
      border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0) {
    *error = file + ": expected four numbers, left bottom right top";
    return std::nullopt;
  }
  return border;
}

// A binary search, so it relies on the built-in art being ordered by name. lower_bound stops at
// the first name not less than the one asked for, hence the equality test to tell a hit from the
// neighbour of a missing name.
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
  // Bound again at every call; CurrentScale and Get read the screen and the log through it, and
  // both cope with a library that has no runtime yet.
  library.runtime = &runtime;
  return library;
}

void SpriteLibrary::SetFolder(std::filesystem::path value) {
  folder = std::move(value);
  // Sprites already handed out share ownership of their page, so they stay usable after the atlas
  // is replaced.
  atlas = TextureAtlas("art", atlas.PageSize());
  loaded.clear();
  alone.clear();
  // A name that failed in the old folder may exist in the new one, so failures are forgotten too.
  failed.clear();
}

float SpriteLibrary::CurrentScale() const {
  if (scale > 0) return scale;
  const Screen screen = runtime ? runtime->GetScreen() : Screen{};
  return Canvas::ScaleFor(screen.width, screen.height, referenceResolution, matchWidthOrHeight);
}

// A name that failed once returns null from `failed` without another read or log line, until
// SetFolder clears it.
std::shared_ptr<const Sprite> SpriteLibrary::Get(std::string_view name) {
  if (auto found = loaded.find(name); found != loaded.end()) return found->second;
  if (failed.contains(name)) return nullptr;
  std::string error;
  const std::string key(name);
  if (auto drawn = Draw(key, &error)) return Pack(key, *drawn);
  if (runtime) runtime->GetLog().Error("sprite '" + key + "': " + error);
  failed.emplace(key, error);
  return nullptr;
}

std::shared_ptr<Texture2D> SpriteLibrary::GetTexture(std::string_view name) {
  if (auto found = alone.find(name); found != alone.end()) return found->second;
  const auto sprite = Get(name);
  if (!sprite) return nullptr;
  const Texture2D& page = *sprite->Texture();
  const Rect area = sprite->Area();
  const int x = static_cast<int>(area.x), w = static_cast<int>(area.width);
  const int h = static_cast<int>(area.height);
  // The area counts y from the bottom of the page, but rows are copied from the top down. On a
  // page 256 high, an area at y 200 with height 40 starts at row 256 - 200 - 40 = 16.
  const int top = page.Height() - static_cast<int>(area.y) - h;
  auto picture = std::make_shared<Texture2D>(w, h);
  picture->name = std::string(name);
  const auto from = page.Pixels();
  const std::span<std::uint8_t> to = picture->Pixels();
  const auto row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // Offsets are in bytes, four to a pixel. Rows are copied one at a time because the page's rows
    // are as wide as the page, not the picture.
    const std::size_t at = (static_cast<std::size_t>(top + y) * page.Width() + x) * 4;
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(at), row,
                to.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  }
  alone.emplace(std::string(name), picture);
  return picture;
}

// Leaves `border` untouched when the picture has none, so the caller passes it in empty.
bool SpriteLibrary::Read(const std::string& name, std::vector<std::uint8_t>& svg,
                         std::optional<std::string>& border, std::string* error) const {
  if (folder.empty()) {
    const ArtFile* file = BuiltIn(name);
    if (file == nullptr) {
      *error = "no picture '" + name + "' in the built-in art";
      return false;
    }
    svg.assign(file->svg.begin(), file->svg.end());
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
  // A missing border file is no error. An empty one still sets `border`, and ParseBorder then
  // refuses it, whereas empty border text in the built-in art means no border.
  if (std::ifstream in(folder / (name + ".border")); in) {
    std::ostringstream text;
    text << in.rdbuf();
    border = text.str();
  }
  return true;
}

std::optional<SpriteLibrary::Drawn> SpriteLibrary::Draw(const std::string& name,
                                                        std::string* error) const {
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> borderText;
  if (!Read(name, bytes, borderText, error)) return std::nullopt;
  const std::string file = folder.empty() ? name + ".svg" : (folder / (name + ".svg")).string();
  const float pixelsPerUnit = CurrentScale();
  SvgPicture picture = RasterizeSvg(bytes, pixelsPerUnit, error);
  if (!picture.texture) {
    *error = file + ": " + *error;
    return std::nullopt;
  }
  // Starts as a zero border, for pictures without border text; it becomes nothing only when
  // ParseBorder refuses the text, and that fails the whole picture.
  std::optional<SpriteBorder> border = SpriteBorder{};
  if (borderText) {
    // Cuts the four characters of ".svg", so "panel.svg" is reported as "panel.border".
    const std::string borderFile = file.substr(0, file.size() - 4) + ".border";
    border = ParseBorder(*borderText, borderFile, error);
  }
  if (!border) return std::nullopt;
  // The border file speaks in the SVG's units; sprites keep it in texture pixels.
  const SpriteBorder pixels{border->left * pixelsPerUnit, border->bottom * pixelsPerUnit,
                            border->right * pixelsPerUnit, border->top * pixelsPerUnit};
  // At 1.5 pixels per unit a border of 8 units is stored as 12 pixels, and the 1.5 travels with it
  // into the sprite.
  return Drawn{std::move(picture.texture), pixels, pixelsPerUnit};
}

// Callers check `loaded` first: emplace keeps an existing entry, so packing a name twice would use
// atlas space for a sprite the map does not hold.
std::shared_ptr<const Sprite> SpriteLibrary::Pack(const std::string& name, const Drawn& drawn) {
  const AtlasPlace place = atlas.Add(*drawn.picture);
  const Rect area{static_cast<float>(place.x), static_cast<float>(place.y),
                  static_cast<float>(place.width), static_cast<float>(place.height)};
  auto sprite = std::make_shared<Sprite>(place.page, area, drawn.border, drawn.pixelsPerUnit);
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
  // With an error code the iterator does not throw when the folder cannot be opened; it equals the
  // end, and the list comes out empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified, so the names are sorted to give the same list each time.
  std::sort(names.begin(), names.end());
  return names;
}

// Stops at the first picture that cannot be drawn, before any is packed, so the atlas and `loaded`
// are as they were. The failure goes to the caller and not into `failed`. Sprites loaded earlier
// are skipped and keep their places.
bool SpriteLibrary::LoadAll(std::string* error) {
  std::error_code code;
  if (!folder.empty() && !std::filesystem::is_directory(folder, code)) {
    *error = "assets folder " + folder.string() + " is missing";
    return false;
  }
  std::vector<std::pair<std::string, Drawn>> drawn;
  std::size_t area = 0;
  for (const std::string& name : Names()) {
    if (loaded.contains(name)) continue;
    auto picture = Draw(name, error);
    if (!picture) return false;
    const auto padded = [](int side) {
      return static_cast<std::size_t>(side + 2 * TextureAtlas::Padding);
    };
    area += padded(picture->picture->Width()) * padded(picture->picture->Height());
    drawn.emplace_back(name, std::move(*picture));
  }
  // Tallest first packs the shelves tightly; a page about a third larger than all of it
  // holds it in one.
  std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) {
    // Strictly greater, so pictures of equal height count as ties and stay in the order of
    // Names().
    return a.second.picture->Height() > b.second.picture->Height();
  });
  // Doubles until the square holds four thirds of the padded area: 100000 pixels ask for 133333,
  // which 256 x 256 = 65536 misses and 512 x 512 = 262144 covers.
  int side = 256;
  while (side < MostPageSize && static_cast<std::size_t>(side) * side < area * 4 / 3) side *= 2;
  atlas.SetPageSize(side);
  for (const auto& [name, picture] : drawn) Pack(name, picture);
  return true;
}

}  // namespace touchline::platform
