#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace touchline::platform {

// The two font files texts are drawn with: DejaVu Sans and DejaVu Sans Bold.
struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;
};

// Where the font package puts them.
inline constexpr const char* DejaVuPackageFolder = "/usr/share/fonts/truetype/dejavu";

// With a folder: DejaVuSans.ttf and DejaVuSans-Bold.ttf in it. Without: asks fontconfig for the
// two faces (refusing a stand-in of another family), then tries the font package's own folder.
// Nothing and an error text naming what is missing otherwise.
std::optional<FontFiles> FindFontFiles(const std::filesystem::path& folder, std::string* error);

}  // namespace touchline::platform
