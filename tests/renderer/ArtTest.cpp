/*
 * Covers two stages of the vector art: turning an SVG into a texture at a given scale, and a
 * library that looks up SVGs by name, renders them once and hands them out as sprites. A border
 * file beside the SVG adds slicing borders. Most library tests write small files into a temporary
 * folder, while the last one compares the compiled-in art with the assets folder. Failures show as
 * a null result, with the reason in an error string or the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/render/SvgRasterizer.h"
#include "platform/ui/SpriteLibrary.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

// A view and not a copy: the string must outlive every use of the span.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before the library reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

constexpr const char* Square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">)"
                               R"(<rect width="10" height="20" fill="#F2B705"/></svg>)";

TEST(SvgRasterizerTest, DrawsAtTheScaleInStraightAlpha) {
  std::string error;
  const auto picture = platform::RasterizeSvg(Bytes(Square), 2.5f, &error);
  ASSERT_NE(picture.texture, nullptr) << error;
  // 10 x 20 units at 2.5 give 25 x 50 pixels, while picture.width below stays in unscaled units.
  EXPECT_EQ(picture.texture->Width(), 25);
  EXPECT_EQ(picture.texture->Height(), 50);
  EXPECT_EQ(picture.width, 10);
  EXPECT_EQ(picture.texture->GetPixel(12, 25), (platform::Color32{0xF2, 0xB7, 0x05, 255}));
}

TEST(SvgRasterizerTest, UnreadableDocumentsAreErrors) {
  const std::string cases[] = {
      "",
      "not an svg at all",
      R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)",  // no size
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"/>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect)",
  };
  for (const std::string& document : cases) {
    // A fresh string for each case, so a message left by an earlier document cannot satisfy the
    // check.
    std::string error;
    EXPECT_EQ(platform::RasterizeSvg(Bytes(document), 1, &error).texture, nullptr) << document;
    EXPECT_FALSE(error.empty()) << document;
  }
}

class SpriteLibraryTest : public RuntimeFixture {
 protected:
  TempFolder folder;
  // Each call sets the folder again, which also discards sprites already loaded, so a test calls
  // this once and keeps the reference.
  platform::SpriteLibrary& Library() {
    auto& library = platform::SpriteLibrary::Of(runtime);
    library.SetFolder(folder.Path());
    return library;
  }
};

TEST_F(SpriteLibraryTest, BordersBesideTheSvgAreInTexturePixels) {
  Write(folder.Path() / "tile.svg", Square);
  Write(folder.Path() / "tile.border", "1 2 3 4\n");
  auto& library = Library();
  // The scale is set before the first Get, as the sprite is rendered then. The file's 1 2 3 4 are
  // in SVG units and double to 2 4 6 8, just as the width of 10 becomes 20.
  library.SetScale(2);
  const auto sprite = library.Get("tile");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Border(), (platform::SpriteBorder{2, 4, 6, 8}));
  EXPECT_EQ(sprite->PixelsPerUnit(), 2);
  EXPECT_EQ(sprite->Texture()->Width(), 20);
  EXPECT_EQ(sprite->name, "tile");
  EXPECT_EQ(library.Get("tile"), sprite);  // rendered once
}

TEST_F(SpriteLibraryTest, ABrokenFileFailsTheLoadAndNamesItself) {
  Write(folder.Path() / "good.svg", Square);
  Write(folder.Path() / "broken.svg", "<svg");
  auto& library = Library();
  std::string error;
  // One bad file makes the whole load report failure, yet the good sprite stays available
  // afterwards.
  EXPECT_FALSE(library.LoadAll(&error));
  EXPECT_NE(error.find("broken.svg"), std::string::npos) << error;
  EXPECT_EQ(library.Get("broken"), nullptr);
  EXPECT_NE(library.Get("good"), nullptr);
  EXPECT_EQ(library.Get("missing"), nullptr);
  EXPECT_TRUE(logged.Contains("missing"));

  Write(folder.Path() / "good.border", "1 2 three 4");
  // "good" was already loaded above, so the folder is set again to drop it and have the new border
  // file read. A border that does not parse fails the sprite instead of leaving it without
  // borders.
  library.SetFolder(folder.Path());
  EXPECT_EQ(library.Get("good"), nullptr);
}

TEST_F(SpriteLibraryTest, TheModulesOwnArtAllLoads) {
  auto& library = platform::SpriteLibrary::Of(runtime);
  std::string error;
  EXPECT_TRUE(library.LoadAll(&error)) << error;
  // The compiled-in art is the assets folder as it is, borders included.
  const std::vector<std::string> builtIn = library.Names();
  library.SetFolder(TOUCHLINE_SOURCE_ASSETS);
  EXPECT_EQ(builtIn, library.Names());
  const auto fromFolder = library.Get("panel");
  // An empty path switches back to the compiled-in art, so the same sprite can be compared from
  // both sources.
  library.SetFolder({});
  ASSERT_NE(fromFolder, nullptr);
  EXPECT_EQ(library.Get("panel")->Border(), fromFolder->Border());
  for (const char* name : {"panel", "button_gold", "tab_active", "card_frame", "icon_back",
                           "icon_menu", "icon_settings", "icon_lock", "icon_tick", "icon_share"}) {
    EXPECT_NE(library.Get(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace touchline::testing
