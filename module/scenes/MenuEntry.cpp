/*
 * Builds one row of a drop-down menu: a framed panel that carries the button, with a left-aligned
 * caption inside it. The place follows from the row number alone, so two entries given the same
 * row would cover each other.
 */
#include "module/scenes/MenuEntry.h"

#include "module/common/Look.h"
#include "module/scenes/HeaderLook.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::Object;

platform::Image& MakeMenuEntry(Object& menu, std::string name, std::string text, int row,
                               platform::Component& owner, std::function<void()> onClick) {
  constexpr float Height = HeaderLook::EntryHeight - 8;
  // An entry is 8 shorter than the row pitch, and the extra 4 in the offset centres it in its row.
  // Row 0 thus starts 4 below the padding, and neighbours stand 8 apart.
  Object& object = MakeAnchored(
      menu, std::move(name), AnchorTop, {MenuWidth - 2 * HeaderLook::Padding, Height},
      {0, -(HeaderLook::Padding + 4 + static_cast<float>(row) * HeaderLook::EntryHeight)});
  platform::Image& look = PaintArt(object, "card_frame", true);
  constexpr float TextInset = 40;
  Object& label =
      MakeAnchored(object, "Label", {0, 0.5f},
                   {MenuWidth - 2 * HeaderLook::Padding - 2 * TextInset, Height}, {TextInset, 0});
  auto& caption = label.AddComponent<platform::Text>();
  caption.SetText(std::move(text));
  caption.SetFontSize(Look::BodySize);
  caption.SetColor(Look::White);
  caption.SetAlignment(platform::HorizontalAlignment::Left, platform::VerticalAlignment::Middle);
  caption.SetRaycastTarget(false);
  object.AddComponent<platform::Button>().Clicked.Subscribe(owner, std::move(onClick));
  return look;
}

}  // namespace touchline::scenes
