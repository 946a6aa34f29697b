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

// A UI text: the string (UTF-8), its font, size, style and colour, placed in its rect by the
// alignments. Lines wrap at the rect's width unless wrapping is off; with best fit on, the size
// shrinks (down to the minimum) until the text fits the rect.
class Text : public Graphic {
 public:
  std::string_view TypeName() const override { return "Text"; }

  const std::string& Value() const { return content; }
  void SetText(std::string text) { content = std::move(text); }
  // Copies into the text's own buffer: a text that keeps changing between known values stops
  // allocating once its buffer has grown to the longest of them.
  void AssignText(std::string_view text) {
    if (content != text) content.assign(text);
  }
  const std::shared_ptr<const Font>& GetFont() const { return font; }
  void SetFont(std::shared_ptr<const Font> handle) { font = std::move(handle); }
  int FontSize() const { return fontSize; }
  void SetFontSize(int size) { fontSize = size; }
  FontStyle Style() const { return style; }
  void SetStyle(FontStyle value) { style = value; }

  HorizontalAlignment Horizontal() const { return horizontal; }
  VerticalAlignment Vertical() const { return vertical; }
  void SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
    horizontal = h;
    vertical = v;
  }
  bool Wrap() const { return wrap; }
  void SetWrap(bool value) { wrap = value; }
  bool BestFit() const { return bestFit; }
  int BestFitMinSize() const { return bestFitMinSize; }
  // Shrinks from FontSize() down to `minSize` while the text does not fit.
  void SetBestFit(bool value, int minSize = 10) {
    bestFit = value;
    bestFitMinSize = minSize;
  }
  // Distance between baselines, in multiples of the font size.
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float value) { lineSpacing = value; }

 private:
  std::string content;
  std::shared_ptr<const Font> font;
  int fontSize = 14;
  FontStyle style = FontStyle::Normal;
  HorizontalAlignment horizontal = HorizontalAlignment::Center;
  VerticalAlignment vertical = VerticalAlignment::Middle;
  bool wrap = true;
  bool bestFit = false;
  int bestFitMinSize = 10;
  float lineSpacing = 1.25f;
};

}  // namespace touchline::platform
