/*
 * Builds the header strip in one pass and wires it to two components on the strip's object:
 * HeadlineArea, which gets the taps and the references to its parts, and HeaderLook, which gets
 * the tab sprites, images and labels, the menu panel and its entries. A tap runs from a button's
 * Clicked event into an OnClick method of HeadlineArea. Tabs and menu rows are made by local
 * lambdas that store references as they go, so what they read has to be set before they are
 * called. The menu starts closed and the Predict entry inactive.
 */
#include "module/match/scene/MatchHeader.h"

#include <functional>
#include <memory>
#include <string>

#include "module/common/Look.h"
#include "module/match/scene/MatchScreens.h"
#include "module/match/ui/HeadlineArea.h"
#include "module/match/ui/ServerLoadImage.h"
#include "module/scenes/HeaderLook.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;
using platform::Vector2;

namespace {

constexpr float EntryInset = HeaderLook::Padding;
constexpr float IconSize = 96;

// A 120 x 120 touch target with a stroke icon in the middle, kept to a corner of the header.
platform::Button& MakeCornerIconButton(Object& parent, std::string name, std::string_view icon,
                                       Vector2 anchor, Vector2 position) {
  Object& object = MakeAnchored(parent, std::move(name), anchor,
                                {Look::TouchTarget, Look::TouchTarget}, position);
  // The clear fill is still a raycast target, so the whole square takes the tap and not just the
  // smaller icon.
  Paint(object, platform::Color::Clear(), true);
  PaintArt(MakeElement(object, "icon", {IconSize, IconSize}), icon);
  return object.AddComponent<platform::Button>();
}

}  // namespace

HeadlineArea& BuildHeadlineArea(Object& canvas) {
  platform::Runtime& runtime = canvas.GetRuntime();
  // Tall enough for both bars: the background covers only the upper HeaderHeight, and the tabs are
  // anchored to the strip's bottom edge.
  Object& object = MakeTopStrip(canvas, "headlineArea", Look::HeaderHeight + Look::TabBarHeight);
  object.AddComponent<platform::CanvasGroup>();
  auto& header = object.AddComponent<HeadlineArea>();
  auto& look = object.AddComponent<HeaderLook>();
  look.header = MakeWeak(header);

  Object& bar = MakeTopStrip(object, "background", Look::HeaderHeight);
  header.background = MakeWeak(Paint(bar, Look::DeepNavy, true));

  platform::Button& back = MakeCornerIconButton(object, "backIcon", "icon_back", {0, 1}, {24, -30});
  header.backIcon = MakeWeak(back.GetObject());
  // Capturing the component by reference is fine after this function returns, because it belongs
  // to its object and not to this stack frame.
  back.Clicked.Subscribe(header, [&header] { header.OnClickMainBack(); });

  // No tap owner or callback is passed, so the sponsor here gets no button and does not catch
  // taps.
  header.sponsor = MakeWeak(MakeServerImage(object, "sponsor", AnchorTop, {420, 132}, {0, -24}));

  // Measured from the right edge: the menu button's 24 inset, its width and a small gap come
  // first, so the score ends just left of that button.
  Object& score = MakeAnchored(object, "score", {1, 1}, {136, 120},
                               {-(24 + Look::TouchTarget + Look::SmallGap), -30});
  auto& scoreText = score.AddComponent<platform::Text>();
  scoreText.SetText("0");
  scoreText.SetFontSize(Look::HeadingSize);
  scoreText.SetStyle(platform::FontStyle::Bold);
  scoreText.SetColor(Look::Gold);
  scoreText.SetAlignment(platform::HorizontalAlignment::Right, platform::VerticalAlignment::Middle);
  scoreText.SetRaycastTarget(false);
  header.score = MakeWeak(scoreText);

  MakeCornerIconButton(object, "menuButton", "icon_menu", {1, 1}, {-24, -30})
      .Clicked.Subscribe(header, [&header] { header.OnClickMenu(); });

  // The tabs: two halves of the bar under the header.
  look.tabActive = Art(runtime, "tab_active");
  // Has to be set before makeTab runs, which gives this sprite to both tabs as their starting
  // look.
  look.tabInactive = Art(runtime, "tab_inactive");
  const auto makeTab = [&](std::string name, std::string text, float anchorX,
                           platform::WeakRef<platform::Image>& tabLook,
                           platform::WeakRef<platform::Text>& label) -> platform::Button& {
    // An anchor x of 0 or 1 keeps the tab to the left or right end; two widths of 540 fill a
    // canvas 1080 wide.
    Object& tab = MakeAnchored(object, std::move(name), {anchorX, 0}, {540, Look::TabBarHeight});
    platform::Image& image = Paint(tab, platform::Color::White(), true);
    image.SetSprite(look.tabInactive);
    tabLook = MakeWeak(image);
    label = MakeWeak(Label(tab, std::move(text), Look::BodySize, Look::White, true));
    return tab.AddComponent<platform::Button>();
  };
  platform::Button& left = makeTab("leftTab", "Predict", 0, look.leftTab, look.leftLabel);
  platform::Button& right = makeTab("rightTab", "Leaderboard", 1, look.rightTab, look.rightLabel);
  header.leftTab = MakeWeak(left.GetObject());
  header.rightTab = MakeWeak(right.GetObject());
  left.Clicked.Subscribe(header, [&header] { header.OnClickLeftTab(); });
  right.Clicked.Subscribe(header, [&header] { header.OnClickRightTab(); });

  // The drop-down menu, under the header at the right, closed.
  Object& menu =
      MakeAnchored(object, "menuView", {1, 1}, {MenuWidth, 0}, {-EntryInset, -Look::HeaderHeight});
  auto& menuGroup = menu.AddComponent<platform::CanvasGroup>();
  // Opacity alone would leave an invisible menu that still takes taps, so interaction and raycasts
  // are switched off with it. Opening the menu means turning all three back on.
  menuGroup.SetAlpha(0);
  menuGroup.SetInteractable(false);
  menuGroup.SetBlocksRaycasts(false);
  header.menuView = MakeWeak(menuGroup);
  PaintArt(menu, "panel", true);
  // The menu was created with a height of zero; HeaderLook gets its rect here and its entries
  // below.
  if (auto* panel = menu.GetComponent<platform::RectTransform>()) look.menuPanel = MakeWeak(*panel);

  const auto inactive = Art(runtime, "card_frame");
  const auto active = Art(runtime, "card_frame_gold");
  // The four page entries share one pair of sprites: gold frame for active, plain frame for
  // inactive.
  header.allresultsActive = header.leaderboardActive = header.rewardsActive = header.predictActive =
      active;
  header.allresultsInActive = header.leaderboardInActive = header.rewardsInActive =
      header.predictInActive = inactive;

  // Predict comes last: hidden outside live mode, it leaves no gap.
  const auto entry = [&](std::string name, std::string text, int row,
                         std::function<void()> onClick) -> platform::Image& {
    platform::Image& image =
        MakeMenuEntry(menu, std::move(name), std::move(text), row, header, std::move(onClick));
    // Entries are pushed in the order of the calls below, so an entry's index in this list equals
    // its row number. Keep both in step when adding one.
    look.menuEntries.push_back(MakeWeak(image.GetObject()));
    return image;
  };
  header.allResults =
      MakeWeak(entry("allResults", "All results", 0, [&header] { header.OnClickAllResults(); }));
  header.leaderboad =
      MakeWeak(entry("leaderboad", "Leaderboard", 1, [&header] { header.OnClickLeaderboard(); }));
  header.rewards = MakeWeak(entry("rewards", "Rewards", 2, [&header] { header.OnClickRewards(); }));
  // This entry and the next two keep no reference in the header; they are reachable only through
  // the list in HeaderLook.
  entry("pastGames", "Past games", 3, [&header] { header.OnClickPastGames(); });
  // The argument is the menu item's own number, not its row: row 4 passes 0 and row 5 passes 1.
  entry("menuItem0", "Player of the Season", 4, [&header] { header.OnClickMenuItem(0); });
  entry("menuItem1", "More from the club", 5, [&header] { header.OnClickMenuItem(1); });
  platform::Image& predict = entry("predict", "Predict", 6, [&header] { header.OnClickPredict(); });
  // Deactivated after it was listed, so HeaderLook holds seven entries, the inactive one included.
  predict.GetObject().SetActive(false);
  header.predict = MakeWeak(predict);
  return header;
}

}  // namespace touchline::scenes
