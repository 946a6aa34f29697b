#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/TextureAtlas.h"
#include "platform/runtime/Math.h"
#include "platform/ui/Sprite.h"

namespace touchline::platform {

class Runtime;

// The art of a run: the SVG files of one folder (by default the module's own art, compiled in),
// each rendered once, at the scale the canvas has on the screen when it is first asked for,
// into a sprite named after the file ("panel.svg" gives "panel"). The sprites share atlas pages
// (loading them all packs them together), so screens of art draw in few calls. A file
// "panel.border" beside it holds the nine-slice border as four numbers in the SVG's own units:
// left, bottom, right, top.
class SpriteLibrary {
 public:
  // The run's library (in the process context), on the built-in art.
  static SpriteLibrary& Of(Runtime& runtime);

  // A folder of SVG files in place of the built-in art; an empty path goes back to it.
  void SetFolder(std::filesystem::path value);
  const std::filesystem::path& Folder() const { return folder; }
  // Pixels per canvas unit to render at; 0 (the default) takes the scale a canvas of the
  // reference resolution has on the run's screen.
  void SetScale(float pixelsPerUnit) { scale = pixelsPerUnit; }
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;

  // The sprite, rendered on first use; null (with the reason logged once) when it cannot be.
  std::shared_ptr<const Sprite> Get(std::string_view name);
  // The picture alone in a texture of its own, for texture images (a sprite's texture is its
  // atlas page); null when the sprite cannot be loaded.
  std::shared_ptr<Texture2D> GetTexture(std::string_view name);
  // Renders every picture now; false and the first problem otherwise.
  bool LoadAll(std::string* error);
  // The names of the pictures, sorted.
  std::vector<std::string> Names() const;

 private:
  struct Drawn {
    std::shared_ptr<Texture2D> picture;
    SpriteBorder border;  // in texture pixels
    float pixelsPerUnit = 1;
  };
  // The SVG of `name` in pixels, with its border; nothing and the reason when it cannot be.
  std::optional<Drawn> Draw(const std::string& name, std::string* error) const;
  std::shared_ptr<const Sprite> Pack(const std::string& name, const Drawn& drawn);
  // The SVG and border text of `name`, from the folder or the built-in art.
  bool Read(const std::string& name, std::vector<std::uint8_t>& svg,
            std::optional<std::string>& border, std::string* error) const;
  float CurrentScale() const;

  Runtime* runtime = nullptr;
  std::filesystem::path folder;  // empty: the built-in art
  float scale = 0;
  TextureAtlas atlas{"art"};
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loaded;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> alone;
  std::map<std::string, std::string, std::less<>> failed;
};

}  // namespace touchline::platform
