/*
 * Builds the header strip of the match screens: a bar with back, sponsor, score and menu, two tabs
 * under it and a closed drop-down menu. HeadlineArea is the hub: the builder hands it weak
 * references to the parts and the sprite pairs of four menu entries, and taps go to its OnClick
 * methods in subscriptions that it owns. The tab panels and labels go to TabBarLook on the same
 * object, which refers back to the header. The code here only sets the first state; later changes
 * come from those components.
 */
#include "module/scenes/MatchHeader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "module/match/ui/HeadlineArea.h"
#include "module/match/ui/ServerLoadImage.h"
#include "module/scenes/Look.h"
#include "module/scenes/MatchScreens.h"
#include "module/scenes/SceneKit.h"
#include "module/scenes/TabBarLook.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;
using platform::Vector2;

namespace {

platform::Color32 ToColor32(platform::Color c) {
  // Adding 0.5 before the truncating cast rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
  // Channels must lie between 0 and 1, since casting a float that does not fit the byte is
  // undefined.
  const auto channel = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// A menu button's look: a flat panel; for the current screen's button a raised panel with a
// gold bar along its left edge.
std::shared_ptr<const platform::Sprite> MenuSprite(std::string name, bool active) {
  constexpr int Columns = 27;  // one column is 20 units of a 540-wide entry
  // An inactive entry is one flat colour, so a single stretched pixel will do. The active texture
  // needs the full row only so that column 0 can be gold and the other 26 the raised panel's
  // colour.
  auto texture = std::make_shared<platform::Texture2D>(active ? Columns : 1, 1);
  for (int x = 0; x < texture->Width(); ++x) {
    const platform::Color colour = !active ? look::Panel : x == 0 ? look::Gold : look::PanelRaised;
    texture->SetPixel(x, 0, ToColor32(colour));
  }
  texture->name = name;
  // The texture is moved away here, so its pixels and name must be set before this line.
  auto sprite = std::make_shared<platform::Sprite>(std::move(texture));
  sprite->name = std::move(name);
  return sprite;
}

// Makes a square, painted and labelled button and leaves its Clicked to the caller. The anchor
// picks the corner of the parent and the position is the offset from it, so a button at the right
// takes a negative x.
platform::Button& MakeHeaderButton(Object& parent, std::string name, std::string text,
                                   Vector2 anchor, Vector2 position) {
  Object& object = MakeAnchored(parent, std::move(name), anchor,
                                {look::TouchTarget, look::TouchTarget}, position);
  Paint(object, look::Panel, true);
  Label(object, std::move(text), look::CaptionSize, look::White, true);
  return object.AddComponent<platform::Button>();
}

}  // namespace

// Returns the entry's background image. Its object also carries the button and the label, so a
// caller can hide the whole entry through it, as is done for predict.
platform::Image& MakeMenuEntry(Object& menu, std::string name, std::string text, int row,
                               platform::Component& owner, std::function<void()> onClick) {
  // Rows hang from the menu's top left corner and y grows upwards, so row 2 sits at -2 button
  // heights. Entries touch one another, and rows 0 to 6 exactly fill the menu's height of 7 button
  // heights.
  Object& object = MakeAnchored(menu, std::move(name), {0, 1}, {MenuWidth, look::ButtonHeight},
                                {0, -static_cast<float>(row) * look::ButtonHeight});
  auto& image = object.AddComponent<platform::Image>();
  image.SetSprite(MenuSprite("menuEntry", false));
  // Inset by one margin on either side: the width loses two margins and the left-anchored box
  // moves right by one.
  Object& label = MakeAnchored(object, "Label", {0, 0.5f}, {MenuWidth - 2 * look::Margin, 96},
                               {look::Margin, 0});
  auto& caption = label.AddComponent<platform::Text>();
  caption.SetText(std::move(text));
  caption.SetFontSize(look::BodySize);
  caption.SetColor(look::White);
  // Keeps the caption out of hit tests, so a tap on the words lands on the entry's own image.
  caption.SetRaycastTarget(false);
  object.AddComponent<platform::Button>().Clicked.Subscribe(owner, std::move(onClick));
  return image;
}

HeadlineArea& BuildHeadlineArea(Object& canvas) {
  // The strip covers the header and the tab bar together, so the tabs can be anchored to its
  // bottom edge while the bar and the menu are measured from its top.
  Object& object = MakeTopStrip(canvas, "headlineArea", look::HeaderHeight + look::TabBarHeight);
  object.AddComponent<platform::CanvasGroup>();
  auto& header = object.AddComponent<HeadlineArea>();

  Object& bar = MakeTopStrip(object, "background", look::HeaderHeight);
  header.background = MakeWeak(Paint(bar, look::DeepNavy, true));

  platform::Button& back =
      MakeHeaderButton(object, "backIcon", "Back", {0, 1}, {look::Margin, -30});
  header.backIcon = MakeWeak(back.GetObject());
  back.Clicked.Subscribe(header, [&header] { header.OnClickMainBack(); });

  header.sponsor = MakeWeak(MakeServerImage(object, "sponsor", {0.5f, 1}, {420, 132}, {0, -24}));

  // Moved in by a margin, a touch target and a small gap, which clears the menu button in the same
  // corner.
  Object& score = MakeAnchored(object, "score", {1, 1}, {136, 120},
                               {-(look::Margin + look::TouchTarget + look::SmallGap), -30});
  auto& scoreText = score.AddComponent<platform::Text>();
  scoreText.SetText("0");
  scoreText.SetFontSize(look::HeadingSize);
  scoreText.SetStyle(platform::FontStyle::Bold);
  scoreText.SetColor(look::Gold);
  scoreText.SetRaycastTarget(false);
  header.score = MakeWeak(scoreText);

  MakeHeaderButton(object, "menuButton", "Menu", {1, 1}, {-look::Margin, -30})
      .Clicked.Subscribe(header, [&header] { header.OnClickMenu(); });

  // The tabs: two halves of the bar under the header.
  auto& tabs = object.AddComponent<TabBarLook>();
  tabs.header = MakeWeak(header);
  // Fills two of TabBarLook's references through its out parameters and returns the button for
  // wiring. An anchor of 0 or 1 pins the tab to the bottom left or bottom right. The parameter
  // named look does not get in the way of look::Panel, because a name before :: is never looked up
  // as a variable.
  const auto makeTab = [&](std::string name, std::string text, float anchorX,
                           platform::WeakRef<platform::Image>& look,
                           platform::WeakRef<platform::Text>& label) -> platform::Button& {
    Object& tab = MakeAnchored(object, std::move(name), {anchorX, 0}, {540, look::TabBarHeight});
    look = MakeWeak(Paint(tab, look::Panel, true));
    label = MakeWeak(Label(tab, std::move(text), look::BodySize, look::White, true));
    return tab.AddComponent<platform::Button>();
  };
  platform::Button& left = makeTab("leftTab", "Predict", 0, tabs.leftTab, tabs.leftLabel);
  platform::Button& right = makeTab("rightTab", "Leaderboard", 1, tabs.rightTab, tabs.rightLabel);
  header.leftTab = MakeWeak(left.GetObject());
  header.rightTab = MakeWeak(right.GetObject());
  left.Clicked.Subscribe(header, [&header] { header.OnClickLeftTab(); });
  right.Clicked.Subscribe(header, [&header] { header.OnClickRightTab(); });

  // The drop-down menu, under the header at the right, closed.
  Object& menu = MakeAnchored(object, "menuView", {1, 1}, {MenuWidth, 7 * look::ButtonHeight},
                              {0, -look::HeaderHeight});
  auto& menuGroup = menu.AddComponent<platform::CanvasGroup>();
  // Closed takes all three settings: alpha alone would leave an invisible menu that still catches
  // taps meant for the screen below.
  menuGroup.SetAlpha(0);
  menuGroup.SetInteractable(false);
  menuGroup.SetBlocksRaycasts(false);
  header.menuView = MakeWeak(menuGroup);

  // These pairs are only stored on the header here. The entries themselves start with the plain
  // menuEntry sprite, whichever screen is current.
  header.allresultsActive = MenuSprite("allresultsActive", true);
  header.allresultsInActive = MenuSprite("allresultsInActive", false);
  header.leaderboardActive = MenuSprite("leaderboardActive", true);
  header.leaderboardInActive = MenuSprite("leaderboardInActive", false);
  header.rewardsActive = MenuSprite("rewardsActive", true);
  header.rewardsInActive = MenuSprite("rewardsInActive", false);
  header.predictActive = MenuSprite("predictActive", true);
  header.predictInActive = MenuSprite("predictInActive", false);

  // Predict comes last: hidden outside live mode, it leaves no gap.
  header.allResults = MakeWeak(MakeMenuEntry(menu, "allResults", "All results", 0, header,
                                             [&header] { header.OnClickAllResults(); }));
  header.leaderboad = MakeWeak(MakeMenuEntry(menu, "leaderboad", "Leaderboard", 1, header,
                                             [&header] { header.OnClickLeaderboard(); }));
  header.rewards = MakeWeak(
      MakeMenuEntry(menu, "rewards", "Rewards", 2, header, [&header] { header.OnClickRewards(); }));
  MakeMenuEntry(menu, "pastGames", "Past games", 3, header,
                [&header] { header.OnClickPastGames(); });
  // The number passed on is the item's own index and not its row: rows 4 and 5 report 0 and 1.
  MakeMenuEntry(menu, "menuItem0", "Player of the Season", 4, header,
                [&header] { header.OnClickMenuItem(0); });
  MakeMenuEntry(menu, "menuItem1", "More from the club", 5, header,
                [&header] { header.OnClickMenuItem(1); });
  platform::Image& predict =
      MakeMenuEntry(menu, "predict", "Predict", 6, header, [&header] { header.OnClickPredict(); });
  // Switches off the entry's whole object. The header still gets its reference below, through
  // which the entry can be turned on again.
  predict.GetObject().SetActive(false);
  header.predict = MakeWeak(predict);
  return header;
}

}  // namespace touchline::scenes
