#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace touchline::platform {

enum class FontStyle { Normal, Bold };
enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// How a text sits in its rect: alignments, wrapping at the rect's width, best fit (shrinking
// down to the minimum size until it fits) and the distance between baselines in font sizes.
struct TextPlacement {
  HorizontalAlignment horizontal = HorizontalAlignment::Center;
  VerticalAlignment vertical = VerticalAlignment::Middle;
  bool wrap = true;
  bool bestFit = false;
  int bestFitMinSize = 10;
  float lineSpacing = 1.25f;
  friend bool operator==(const TextPlacement&, const TextPlacement&) = default;
};

// A UI text: the string (UTF-8), its font, size, style and colour, placed in its rect.
class Text : public Graphic {
 public:
  std::string_view TypeName() const override { return "Text"; }

  const std::string& Value() const { return content; }
  void SetText(std::string text);
  // Copies into the text's own buffer: a text that keeps changing between known values stops
  // allocating once its buffer has grown to the longest of them.
  void AssignText(std::string_view text);
  const std::shared_ptr<const Font>& GetFont() const { return font; }
  void SetFont(std::shared_ptr<const Font> handle);
  int FontSize() const { return fontSize; }
  void SetFontSize(int size);
  FontStyle Style() const { return style; }
  void SetStyle(FontStyle value);

  const TextPlacement& Placement() const { return placement; }
  HorizontalAlignment Horizontal() const { return placement.horizontal; }
  VerticalAlignment Vertical() const { return placement.vertical; }
  void SetAlignment(HorizontalAlignment h, VerticalAlignment v);
  bool Wrap() const { return placement.wrap; }
  void SetWrap(bool value);
  bool BestFit() const { return placement.bestFit; }
  // Shrinks from FontSize() down to `minSize` while the text does not fit.
  void SetBestFit(bool value, int minSize = 10);
  // Distance between baselines, in multiples of the font size.
  void SetLineSpacing(float value);

 private:
  std::string content;
  std::shared_ptr<const Font> font;
  int fontSize = 14;
  FontStyle style = FontStyle::Normal;
  TextPlacement placement;
};

}  // namespace touchline::platform
