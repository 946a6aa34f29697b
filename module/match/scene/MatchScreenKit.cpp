/*
 * Creates one styled line of text and derives its horizontal alignment from the anchor it is
 * given.
 */
#include "module/match/scene/MatchScreenKit.h"

#include "platform/ui/Text.h"

namespace touchline::scenes {

platform::Text& MakeLine(platform::Object& parent, std::string name, std::string text, int size,
                         platform::Color colour, bool bold, platform::Vector2 anchor,
                         platform::Vector2 boxSize, platform::Vector2 position) {
  platform::Object& object = MakeAnchored(parent, std::move(name), anchor, boxSize, position);
  auto& line = object.AddComponent<platform::Text>();
  line.SetText(std::move(text));
  line.SetFontSize(size);
  line.SetColor(colour);
  line.SetStyle(bold ? platform::FontStyle::Bold : platform::FontStyle::Normal);
  // An anchor x of exactly 0 reads from the left and exactly 1 from the right; other values, such
  // as 0.5, are centred. A caller wanting another alignment sets it on the returned text.
  line.SetAlignment(anchor.x == 0   ? platform::HorizontalAlignment::Left
                    : anchor.x == 1 ? platform::HorizontalAlignment::Right
                                    : platform::HorizontalAlignment::Center,
                    platform::VerticalAlignment::Middle);
  // The text must not catch taps meant for what lies behind it.
  line.SetRaycastTarget(false);
  return line;
}

}  // namespace touchline::scenes
