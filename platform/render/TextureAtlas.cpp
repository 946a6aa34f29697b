/*
 * Packs pictures onto shared pages in shelves, rows filled left to right and stacked downwards.
 * Add surrounds a picture with padding, asks Place for room on the newest page and starts another
 * with NewPage when there is none; earlier pages are not tried again. The place it returns shares
 * ownership of the page's texture.
 */
#include "platform/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace touchline::platform {

TextureAtlas::TextureAtlas(std::string atlasName, int side)
    : name(std::move(atlasName)), pageSize(side) {}

bool TextureAtlas::Place(Page& page, int width, int height, int* x, int* y) {
  const int columns = page.texture->Width(), rows = page.texture->Height();
  // A full shelf is closed and the next begins below its tallest cell. On a 1024 page, 100 x 50
  // pictures take cells of 104 x 54: nine fill 936 pixels, and the tenth starts a shelf at y 54.
  if (page.shelfX + width > columns) {
    page.shelfY += page.shelfHeight;
    page.shelfX = 0;
    page.shelfHeight = 0;
  }
  if (width > columns || page.shelfY + height > rows) return false;
  *x = page.shelfX;
  *y = page.shelfY;
  page.shelfX += width;
  page.shelfHeight = std::max(page.shelfHeight, height);
  return true;
}

TextureAtlas::Page& TextureAtlas::NewPage(int width, int height) {
  Page page;
  page.texture = std::make_shared<Texture2D>(width, height);
  page.texture->name = name + " " + std::to_string(pages.size() + 1);
  page.texture->mipChain = false;
  pages.push_back(std::move(page));
  return pages.back();
}

AtlasPlace TextureAtlas::Add(const Texture2D& picture) {
  const int w = picture.Width(), h = picture.Height();
  if (w == 0 || h == 0) return {};
  const int cellWidth = w + 2 * Padding, cellHeight = h + 2 * Padding;
  int x = 0, y = 0;
  Page* page = pages.empty() ? nullptr : &pages.back();
  if (page == nullptr || !Place(*page, cellWidth, cellHeight, &x, &y)) {
    // The page grows to fit an oversized cell, so this second Place succeeds at 0, 0.
    page = &NewPage(std::max(pageSize, cellWidth), std::max(pageSize, cellHeight));
    Place(*page, cellWidth, cellHeight, &x, &y);
  }
  // The cell, its border a copy of the picture's nearest edge pixel.
  const auto from = picture.Pixels();
  // Writable access raises the page's version, which makes TextureCache upload the whole page
  // again.
  const std::span<std::uint8_t> to = page->texture->Pixels();
  const auto pageRow = static_cast<std::size_t>(page->texture->Width()) * 4;
  for (int row = 0; row < cellHeight; ++row) {
    const int sourceRow = std::clamp(row - Padding, 0, h - 1);
    const std::uint8_t* source = from.data() + static_cast<std::size_t>(sourceRow) * w * 4;
    std::uint8_t* target =
        to.data() + static_cast<std::size_t>(y + row) * pageRow + static_cast<std::size_t>(x) * 4;
    for (int column = 0; column < Padding; ++column) {
      std::memcpy(target + column * 4, source, 4);
      std::memcpy(target + (Padding + w + column) * 4, source + (w - 1) * 4, 4);
    }
    std::memcpy(target + Padding * 4, source, static_cast<std::size_t>(w) * 4);
  }
  const int pageHeight = page->texture->Height();
  // Rows run top down but places count from the bottom: a 50 pixel high picture in a cell at y 0
  // of a 1024 page gets 1024 - (0 + 2 + 50) = 972.
  return {page->texture, x + Padding, pageHeight - (y + Padding + h), w, h};
}

}  // namespace touchline::platform
