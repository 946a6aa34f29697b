#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

namespace touchline::platform {

// Where a picture landed in an atlas: its page and its pixels there, the lower-left corner
// counted from the page's bottom (as sprite areas count) and the size.
struct AtlasPlace {
  std::shared_ptr<Texture2D> page;
  int x = 0, y = 0, width = 0, height = 0;
};

// Pictures packed side by side into shared pages, so that the quads showing them can be drawn
// together. Each picture sits in a cell whose border repeats the picture's edge pixels: filtering
// at an edge reads the picture's own colour, as a clamped texture of its own would, never a
// neighbour's. The pages are drawn at about the pictures' own size and keep no smaller copies.
// A picture too large for a page gets a page of its own.
class TextureAtlas {
 public:
  static constexpr int Padding = 2;

  explicit TextureAtlas(std::string name, int pageSize = 1024);

  // The side of pages made from now on.
  void SetPageSize(int side) { pageSize = side; }
  int PageSize() const { return pageSize; }
  // Copies `picture` in; an empty picture gets an empty place on no page.
  AtlasPlace Add(const Texture2D& picture);
  std::size_t PageCount() const { return pages.size(); }

 private:
  struct Page {
    std::shared_ptr<Texture2D> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  // A cell of `width` x `height` on the last page, from its top left; false when it is full.
  static bool Place(Page& page, int width, int height, int* x, int* y);
  Page& NewPage(int width, int height);

  std::string name;
  int pageSize;
  std::vector<Page> pages;
};

}  // namespace touchline::platform
