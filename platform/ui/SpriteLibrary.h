#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/ui/Sprite.h"

namespace touchline::platform {

class Runtime;

// The art of a run: the SVG files of one folder, each rendered once, at the scale the canvas
// has on the screen when it is first asked for, into a sprite named after the file
// ("panel.svg" gives "panel"). A file "panel.border" beside it holds the nine-slice border as
// four numbers in the SVG's own units: left, bottom, right, top.
class SpriteLibrary {
 public:
  // The run's library (in the process context), its folder the program's assets folder.
  static SpriteLibrary& Of(Runtime& runtime);
  // The assets folder of the source tree this program was built from.
  static std::filesystem::path DefaultFolder();

  void SetFolder(std::filesystem::path value);
  const std::filesystem::path& Folder() const { return folder; }
  // Pixels per canvas unit to render at; 0 (the default) takes the scale a canvas of the
  // reference resolution has on the run's screen.
  void SetScale(float pixelsPerUnit) { scale = pixelsPerUnit; }
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;

  // The sprite, rendered on first use; null (with the reason logged once) when it cannot be.
  std::shared_ptr<const Sprite> Get(std::string_view name);
  // Renders every SVG of the folder now; false and the first problem otherwise.
  bool LoadAll(std::string* error);
  // The names of the folder's SVG files, sorted.
  std::vector<std::string> Names() const;

 private:
  std::shared_ptr<const Sprite> Load(const std::string& name, std::string* error);
  float CurrentScale() const;

  Runtime* runtime = nullptr;
  std::filesystem::path folder = DefaultFolder();
  float scale = 0;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loaded;
  std::map<std::string, std::string, std::less<>> failed;
};

}  // namespace touchline::platform
