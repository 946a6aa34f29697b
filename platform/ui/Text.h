#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace touchline::platform {

enum class FontStyle { Normal, Bold };

// A UI text: the string, its font, size, style and colour.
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

 private:
  std::string content;
  std::shared_ptr<const Font> font;
  int fontSize = 14;
  FontStyle style = FontStyle::Normal;
};

}  // namespace touchline::platform
