/*
 * Tests the way from SVG text to sprites: documents are rasterized at a scale, pictures are packed
 * into atlas pages with padding around them, and the sprite library hands out named pieces of
 * those pages. The library tests write small files into a temporary folder or use the compiled-in
 * art. Atlas places and sprite areas count y from the bottom of the page while GetPixel counts
 * rows from the top, so two of the tests convert between them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/render/SvgRasterizer.h"
#include "platform/render/TextureAtlas.h"
#include "platform/ui/SpriteLibrary.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

// The span only borrows the text. A temporary string, as made from Square, lives until the end of
// the full statement, which is long enough for the call it is passed to but not for a stored span.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Write(const std::filesystem::path& file, const std::string& text) {
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the library can read it.
  std::ofstream(file, std::ios::binary) << text;
}

constexpr const char* Square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">)"
                               R"(<rect width="10" height="20" fill="#F2B705"/></svg>)";

TEST(SvgRasterizerTest, DrawsAtTheScaleInStraightAlpha) {
  std::string error;
  const auto picture = platform::RasterizeSvg(Bytes(Square), 2.5f, &error);
  ASSERT_NE(picture.texture, nullptr) << error;
  // The texture has 10 x 2.5 = 25 by 20 x 2.5 = 50 pixels, while picture.width keeps the
  // document's own unscaled 10.
  EXPECT_EQ(picture.texture->Width(), 25);
  EXPECT_EQ(picture.texture->Height(), 50);
  EXPECT_EQ(picture.width, 10);
  EXPECT_EQ(picture.texture->GetPixel(12, 25), (platform::Color32{0xF2, 0xB7, 0x05, 255}));
}

TEST(SvgRasterizerTest, AFractionalScaleStillCoversTheEdgePixels) {
  // 180 units at 0.5625 are 101.25 pixels: drawn into 101 whole ones, edge to edge.
  const std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="180" )"
                             R"(height="180"><rect width="180" height="180"/></svg>)";
  std::string error;
  const auto picture = platform::RasterizeSvg(Bytes(square), 0.5625f, &error);
  ASSERT_NE(picture.texture, nullptr) << error;
  ASSERT_EQ(picture.texture->Width(), 101);
  for (int i = 0; i < 101; ++i) {
    // The rect has no fill colour, so it is black and only alpha tells it from empty; 255 means
    // the last column and row are fully covered.
    EXPECT_EQ(picture.texture->GetPixel(100, i).a, 255) << "right column, row " << i;
    EXPECT_EQ(picture.texture->GetPixel(i, 100).a, 255) << "bottom row, column " << i;
  }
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
    std::string error;
    EXPECT_EQ(platform::RasterizeSvg(Bytes(document), 1, &error).texture, nullptr) << document;
    EXPECT_FALSE(error.empty()) << document;
  }
}

TEST(TextureAtlasTest, PicturesShareAPageEachFramedByItsOwnEdge) {
  platform::TextureAtlas atlas("test", 64);
  // Left half red, right half green, a blue top row.
  platform::Texture2D first(10, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      first.SetPixel(x, y,
                     y == 0  ? platform::Color32{0, 0, 255, 255}
                     : x < 5 ? platform::Color32{255, 0, 0, 255}
                             : platform::Color32{0, 255, 0, 128});
    }
  }
  platform::Texture2D second(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) second.SetPixel(x, y, {255, 255, 0, 255});
  }
  const platform::AtlasPlace a = atlas.Add(first), b = atlas.Add(second);
  ASSERT_EQ(a.page, b.page);
  EXPECT_EQ(a.width, 10);
  EXPECT_EQ(a.height, 6);
  const platform::Texture2D& page = *a.page;
  // In page rows (top first): the area's top row is page row H - (y + height).
  const int top = page.Height() - (a.y + a.height);
  // Takes picture coordinates, top row first; negative ones reach into the padding. For a 64-row
  // page and a 6-row picture placed at y 4, top is 64 - 10 = 54, so at(0, -1) reads page row 53.
  auto at = [&](int x, int row) { return page.GetPixel(a.x + x, top + row); };
  EXPECT_EQ(at(0, 0), first.GetPixel(0, 0));
  EXPECT_EQ(at(9, 5), first.GetPixel(9, 5));
  // Every pixel a filter can reach outside the picture repeats the nearest edge pixel.
  for (int d = 1; d <= platform::TextureAtlas::Padding; ++d) {
    for (int y = 0; y < 6; ++y) {
      EXPECT_EQ(at(-d, y), first.GetPixel(0, y));
      EXPECT_EQ(at(9 + d, y), first.GetPixel(9, y));
    }
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(at(x, -d), first.GetPixel(x, 0));
      EXPECT_EQ(at(x, 5 + d), first.GetPixel(x, 5));
    }
  }
  // The second picture's cell keeps clear of the first's.
  const bool apart = b.x >= a.x + a.width + 2 * platform::TextureAtlas::Padding ||
                     b.y + b.height + 2 * platform::TextureAtlas::Padding <= a.y;
  // The second picture may lie to the right of the first or below it; either way the gap must hold
  // the padding of both.
  EXPECT_TRUE(apart);

  // At 100 x 70 this exceeds the 64-pixel page, so the atlas must open a second page wide enough
  // for the picture and its padding.
  const platform::AtlasPlace large = atlas.Add(platform::Texture2D(100, 70));
  EXPECT_NE(large.page, a.page);
  EXPECT_GE(large.page->Width(), 100 + 2 * platform::TextureAtlas::Padding);
  EXPECT_EQ(atlas.PageCount(), 2u);
}

class SpriteLibraryTest : public RuntimeFixture {
 protected:
  TempFolder folder;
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
  library.SetScale(2);
  const auto sprite = library.Get("tile");
  ASSERT_NE(sprite, nullptr);
  // The file's 1 2 3 4 are in SVG units and double at scale 2, as the width does from 10 to 20.
  EXPECT_EQ(sprite->Border(), (platform::SpriteBorder{2, 4, 6, 8}));
  EXPECT_EQ(sprite->PixelsPerUnit(), 2);
  EXPECT_EQ(sprite->Area().width, 20);
  EXPECT_EQ(sprite->name, "tile");
  EXPECT_EQ(library.Get("tile"), sprite);  // rendered once
}

TEST_F(SpriteLibraryTest, ABrokenFileFailsTheLoadAndNamesItself) {
  Write(folder.Path() / "good.svg", Square);
  Write(folder.Path() / "broken.svg", "<svg");
  auto& library = Library();
  std::string error;
  EXPECT_FALSE(library.LoadAll(&error));
  EXPECT_NE(error.find("broken.svg"), std::string::npos) << error;
  EXPECT_EQ(library.Get("broken"), nullptr);
  EXPECT_NE(library.Get("good"), nullptr);
  EXPECT_EQ(library.Get("missing"), nullptr);
  EXPECT_TRUE(logged.Contains("missing"));

  Write(folder.Path() / "good.border", "1 2 three 4");
  // The sprite was already handed out without a border. Setting the same folder again makes the
  // library read its files afresh, and the word in the border file then fails the sprite instead
  // of dropping the border.
  library.SetFolder(folder.Path());
  EXPECT_EQ(library.Get("good"), nullptr);
}

TEST_F(SpriteLibraryTest, TheModulesOwnArtAllLoads) {
  // Library() is not used here because it would point the library at the empty temporary folder.
  auto& library = platform::SpriteLibrary::Of(runtime);
  std::string error;
  EXPECT_TRUE(library.LoadAll(&error)) << error;
  // The compiled-in art is the assets folder as it is, borders included.
  const std::vector<std::string> builtIn = library.Names();
  library.SetFolder(TOUCHLINE_SOURCE_ASSETS);
  EXPECT_EQ(builtIn, library.Names());
  const auto fromFolder = library.Get("panel");
  // An empty path returns to the compiled-in art, so the borders compared below come from the two
  // different sources.
  library.SetFolder({});
  ASSERT_NE(fromFolder, nullptr);
  EXPECT_EQ(library.Get("panel")->Border(), fromFolder->Border());
  for (const char* name : {"panel", "button_gold", "tab_active", "card_frame", "icon_back",
                           "icon_menu", "icon_settings", "icon_lock", "icon_tick", "icon_share"}) {
    EXPECT_NE(library.Get(name), nullptr) << name;
  }
}

TEST_F(SpriteLibraryTest, LoadingAllPacksTheArtIntoOnePageAndTexturesStandAlone) {
  auto& library = platform::SpriteLibrary::Of(runtime);
  std::string error;
  ASSERT_TRUE(library.LoadAll(&error)) << error;
  const auto panel = library.Get("panel");
  ASSERT_NE(panel, nullptr);
  for (const std::string& name : library.Names()) {
    EXPECT_EQ(library.Get(name)->Texture(), panel->Texture()) << name;
  }
  // A texture image needs the picture alone, not the page.
  const auto sprite = library.Get("headshot_placeholder");
  const auto alone = library.GetTexture("headshot_placeholder");
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->Width(), static_cast<int>(sprite->Area().width));
  EXPECT_EQ(alone->Height(), static_cast<int>(sprite->Area().height));
  const int top =
      sprite->Texture()->Height() - static_cast<int>(sprite->Area().y + sprite->Area().height);
  const int x = static_cast<int>(sprite->Area().x);
  // Compares one pixel half way across and a third of the way down with the same spot in the page.
  EXPECT_EQ(alone->GetPixel(alone->Width() / 2, alone->Height() / 3),
            sprite->Texture()->GetPixel(x + alone->Width() / 2, top + alone->Height() / 3));
  EXPECT_EQ(library.GetTexture("headshot_placeholder"), alone);
}

}  // namespace
}  // namespace touchline::testing
