/*
 * Fills the sharing popup's existing object with a centred card holding a title, a question and
 * two option buttons. The popup component gets the selected and unselected sprites and weak
 * references to each option's image and text. Taps go to its OnClickYes and OnClickNo; showing and
 * hiding are left to the group that is already on the object.
 */
#include "module/match/scene/PrefrencesPopUpLayout.h"

#include <string>

#include "module/common/Look.h"
#include "module/match/scene/MatchScreenKit.h"
#include "module/match/ui/PrefrencesPopUpScreen.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;
using platform::Vector2;

namespace {

constexpr float CardWidth = ContentWidth;
constexpr float CardHeight = 560;
// Solved from the card's width: margin, option, gap, option, margin. Changing the margin or the
// gap resizes both buttons and keeps them from overlapping.
constexpr float OptionWidth = (CardWidth - 2 * Look::Margin - Look::Gap) / 2;

}  // namespace

void BuildPrefrencesPopUpContent(PrefrencesPopUpScreen& popup) {
  Object& object = popup.GetObject();
  platform::Runtime& runtime = object.GetRuntime();
  popup.selected = Art(runtime, "button_gold");
  popup.unselected = Art(runtime, "button_outline");

  Object& card = MakeAnchored(object, "card", AnchorCentre, {CardWidth, CardHeight});
  PaintArt(card, "panel", true);
  Object& title = MakeAnchored(card, "title", AnchorTop, {CardWidth - 2 * Look::Margin, 96},
                               {0, -Look::Margin});
  Label(title, "Share your score?", Look::HeadingSize, Look::White, true);
  Object& question =
      MakeAnchored(card, "question", AnchorTop, {CardWidth - 2 * Look::Margin, 200}, {0, -160});
  Label(question, "May other fans see your name and points on the leaderboard?", Look::BodySize,
        Look::White);

  const auto option = [&](std::string name, std::string label, Vector2 anchor, float x,
                          platform::WeakRef<platform::Image>& image,
                          platform::WeakRef<platform::Text>& text) -> platform::Button& {
    // The sign of x follows the anchor: Yes moves right from the left corner by a margin, No moves
    // left from the right corner by the same amount. Both are raised one margin from the bottom.
    Object& button = MakeAnchored(card, std::move(name), anchor, {OptionWidth, Look::ButtonHeight},
                                  {x, Look::Margin});
    // The same art as the popup's unselected sprite, so neither answer looks chosen at the start.
    image = MakeWeak(PaintArt(button, "button_outline", true));
    text = MakeWeak(Label(button, std::move(label), Look::BodySize, Look::White, true));
    return button.AddComponent<platform::Button>();
  };
  option("yes", "Yes", {0, 0}, Look::Margin, popup.yes, popup.yesText)
      .Clicked.Subscribe(popup, [&popup] { popup.OnClickYes(); });
  option("no", "No", {1, 0}, -Look::Margin, popup.no, popup.noText)
      .Clicked.Subscribe(popup, [&popup] { popup.OnClickNo(); });
}

}  // namespace touchline::scenes
