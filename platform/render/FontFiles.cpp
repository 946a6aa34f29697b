/*
 * Locates the regular and bold font files as a pair, so a caller gets both or neither. A folder
 * that is given is the only place searched; otherwise fontconfig is asked for each weight, and a
 * miss on either falls through to the package folder. The error text is written only when the
 * whole lookup fails.
 */
#include "platform/render/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace touchline::platform {

namespace {

constexpr const char* Family = "DejaVu Sans";
constexpr const char* RegularFile = "DejaVuSans.ttf";
constexpr const char* BoldFile = "DejaVuSans-Bold.ttf";

// The error_code overload makes a missing or unreadable path come back as false instead of
// throwing.
bool IsFile(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

// The file fontconfig picks for the family at `weight`, if it really is that family.
std::optional<std::filesystem::path> AskFontconfig(FcConfig* config, int weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<std::filesystem::path> found;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  int matchedWeight = 0;
  // Fontconfig returns its nearest font even when the family is not installed, so a match counts
  // only if the name agrees and its weight lies on the requested side of bold: a bold request
  // answered with a regular face is refused.
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(family)) == Family &&
      (weight == FC_WEIGHT_BOLD) == (matchedWeight >= FC_WEIGHT_BOLD)) {
    // The strings belong to the match, so the path is copied out before the match is destroyed.
    found = std::filesystem::path(reinterpret_cast<const char*>(file));
  }
  FcPatternDestroy(match);
  if (found && !IsFile(*found)) found.reset();
  return found;
}

std::optional<FontFiles> InFolder(const std::filesystem::path& folder, std::string* error) {
  FontFiles files{folder / RegularFile, folder / BoldFile};
  for (const auto& file : {files.regular, files.bold}) {
    if (!IsFile(file)) {
      *error = "font file " + file.string() + " is missing";
      return std::nullopt;
    }
  }
  return files;
}

}  // namespace

std::optional<FontFiles> FindFontFiles(const std::filesystem::path& folder, std::string* error) {
  if (!folder.empty()) return InFolder(folder, error);
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    auto regular = AskFontconfig(config, FC_WEIGHT_REGULAR);
    auto bold = AskFontconfig(config, FC_WEIGHT_BOLD);
    FcConfigDestroy(config);
    if (regular && bold) return FontFiles{*regular, *bold};
  }
  std::string packageError;
  if (auto files = InFolder(DejaVuPackageFolder, &packageError)) return files;
  *error = std::string(Family) +
           " and its bold face were not found (install fonts-dejavu-core): " + packageError;
  return std::nullopt;
}

}  // namespace touchline::platform
