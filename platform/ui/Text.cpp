/*
 * Setters that hand each new value to Set together with the field it belongs to; AssignText alone
 * compares and marks the change itself.
 */
#include "platform/ui/Text.h"

namespace touchline::platform {

void Text::SetText(std::string text) {
  Set(content, std::move(text));
}

void Text::AssignText(std::string_view text) {
  // Equal text returns before MarkVisualChange, so assigning the same value every frame causes no
  // visual change.
  if (content == text) return;
  content.assign(text);
  MarkVisualChange();
}

void Text::SetFont(std::shared_ptr<const Font> handle) {
  Set(font, std::move(handle));
}

void Text::SetFontSize(int size) {
  Set(fontSize, size);
}

void Text::SetStyle(FontStyle value) {
  Set(style, value);
}

void Text::SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
  Set(placement.horizontal, h);
  Set(placement.vertical, v);
}

void Text::SetWrap(bool value) {
  Set(placement.wrap, value);
}

void Text::SetBestFit(bool value, int minSize) {
  Set(placement.bestFit, value);
  Set(placement.bestFitMinSize, minSize);
}

void Text::SetLineSpacing(float value) {
  Set(placement.lineSpacing, value);
}

}  // namespace touchline::platform
