#pragma once

#include <span>
#include <string_view>

namespace touchline::platform {

// One picture of the art: its SVG document and the nine-slice border text beside it (empty
// when it does not stretch).
struct ArtFile {
  std::string_view name;
  std::string_view svg;
  std::string_view border;
};

// The art of the source tree's assets folder, compiled in, sorted by name.
std::span<const ArtFile> BuiltInArt();

}  // namespace touchline::platform
