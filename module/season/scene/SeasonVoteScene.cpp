/*
 * Builds the season scene in code and connects its parts. The controller is added to the canvas
 * first, and each builder then creates one child of the canvas and returns the component that the
 * controller keeps a weak reference to. Clicks go from the buttons to the screen or header that
 * owns them, and the controller subscribes to their events when it starts. Child order is drawing
 * order, so the order of the calls decides what covers what. At first the voting screen is on
 * under the loading cover, while the instructions and the menu are hidden.
 */
#include "module/season/scene/SeasonVoteScene.h"

#include <string>

#include "module/common/Look.h"
#include "module/common/Settings.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/ui/InstructionScreen.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/scenes/HeaderLook.h"
#include "module/scenes/MenuEntry.h"
#include "module/scenes/SceneKit.h"
#include "module/scenes/WheelVotingLayout.h"
#include "module/season/CanvasControllerPots.h"
#include "module/season/HeadlineAreaPots.h"
#include "module/season/VotingScreenPots.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;
using platform::Vector2;

namespace {

// The width between the side margins of a layout 1080 wide.
constexpr float ContentWidth = 1080 - 2 * Look::Margin;
constexpr Vector2 InstructionPicture{540, 960};
// The match vote's screen starts under its tabs; this one's heading sits that much lower, so the
// wheel's window keeps the height it is made for.
constexpr float HeadingTop = 16 + 120;

// Sets opacity and input together, since a group with alpha 0 could still take taps.
// CanvasControllerPots reads the interactable flag to tell whether the instructions are up, so
// they have to start with it off.
platform::CanvasGroup& MakeGroup(Object& object, bool shown) {
  auto& group = object.AddComponent<platform::CanvasGroup>();
  group.SetAlpha(shown ? 1.0f : 0.0f);
  group.SetInteractable(shown);
  group.SetBlocksRaycasts(shown);
  return group;
}

// A picture from the servers, hidden until it has arrived.
platform::RawImage& MakePicture(Object& parent, std::string name, Vector2 anchor, Vector2 size,
                                Vector2 position = {}) {
  Object& object = MakeAnchored(parent, std::move(name), anchor, size, position);
  auto& picture = object.AddComponent<platform::RawImage>();
  picture.SetRaycastTarget(false);
  // ShowPicture in the controller switches the object on after giving it a texture.
  object.SetActive(false);
  return picture;
}

VotingScreenPots& BuildVotingScreen(Object& canvas, const std::string& sponsorLink) {
  // Shown from the start, under the cover: the background shows through it, and the wheel
  // fills as soon as a feed arrives, whichever way the instructions go.
  Object& object = MakeFillBelow(canvas, "votingScreen", Look::HeaderHeight);
  Paint(object, platform::Color::Clear(), true);
  MakeGroup(object, true);
  auto& screen = object.AddComponent<VotingScreenPots>();
  // HeadingTop is 136, so the heading takes 136 to 256 from the top and the wheel starts at 136 +
  // 120 + 16 = 272.
  VotingScreenParts parts = BuildWheelVotingContent(screen, "title", HeadingTop);
  parts.heading->SetText("Who is your Player of the Season?");
  parts.snackBarText->SetText("Thank you for voting - your Player of the Season is in.");
  // The confirmation asks "<name> ?"; this says what for.
  if (Object* box = parts.wheel.confirmationWindow->Find("Box")) {
    MakeText(*box, "caption", "Your Player of the Season", Look::BodySize, {840, 64}, {0, 200})
        .SetColor(Look::Muted);
  }
  // Above the heading, a link to the sponsor.
  Object& sponsor = MakeAnchored(object, "sponsor", AnchorTop, {720, Look::ButtonHeight});
  Label(sponsor, "Presented by our sponsor", Look::CaptionSize, Look::Muted);
  // Draws nothing, but gives the button a surface of its full size to be tapped on.
  sponsor.AddComponent<platform::Image>().SetColor(platform::Color::Clear());
  // The link is copied into the handler, because the parameter is only a reference and clicks come
  // long after this function has returned.
  sponsor.AddComponent<platform::Button>().Clicked.Subscribe(
      screen, [&screen, sponsorLink] { screen.OnClickSponsor(sponsorLink); });
  // BuildWheelVotingContent had already put the window last, but the sponsor link was added after
  // that and would otherwise lie above it.
  parts.wheel.confirmationWindow->SetAsLastSibling();
  // The user's pick is marked from the season vote's own record.
  parts.wheel.highlightCard->voteRecordKey = VotingScreenPots::VoteKey;
  return screen;
}

InstructionScreen& BuildInstructionScreen(Object& canvas, CanvasControllerPots& controller) {
  Object& object = MakeFillBelow(canvas, "instructionScreen", Look::HeaderHeight);
  Paint(object, Look::Veil, true);
  MakeGroup(object, false);
  auto& screen = object.AddComponent<InstructionScreen>();

  // Offsets inside the card count from its centre. The picture, 960 high and centred at 28,
  // reaches from -452 to 508, which leaves room for the heading at 604 and the button at -580.
  Object& card = MakeAnchored(object, "card", AnchorCentre, {ContentWidth, 1400});
  card.AddComponent<platform::Image>().SetSprite(Art(canvas.GetRuntime(), "panel"));
  MakeText(card, "heading", "How to vote", Look::TitleSize, {ContentWidth - 96, 96}, {0, 604})
      .SetStyle(platform::FontStyle::Bold);
  // Said in words until the picture that says it has arrived.
  controller.instructionWords = MakeWeak(
      MakeText(card, "steps",
               "Spin the wheel of players, stop it on your Player of the Season and confirm your "
               "vote. One vote per device.",
               Look::BodySize, {InstructionPicture.x, InstructionPicture.y}, {0, 28}));
  // Same size and offset as the words, so the picture takes exactly their place when the
  // controller swaps them.
  controller.instructions =
      MakeWeak(MakePicture(card, "instructions", AnchorCentre, InstructionPicture, {0, 28}));
  MakeButton(card, "exitInstruction", "Vote now", {600, Look::ButtonHeight}, {0, -580})
      .Clicked.Subscribe(screen, [&screen] { screen.OnClickExitInstruction(); });
  return screen;
}

HeadlineAreaPots& BuildHeadlineAreaPots(Object& canvas) {
  platform::Button& back = MakeHeaderBar(canvas, "Player of the Season");
  // MakeHeaderBar returns the back button, and the bar is reached as its parent. The header
  // component and the menu belong on the bar, not on the button.
  Object& bar = *back.GetObject().Parent();
  bar.SetName("headlineArea");
  MakeGroup(bar, true);
  auto& header = bar.AddComponent<HeadlineAreaPots>();
  back.Clicked.Subscribe(header, [&header] { header.OnClickMainBack(); });

  platform::Button& menuButton = MakeIconButton(bar, "menuButton", "icon_menu", {});
  auto* place = menuButton.GetObject().GetComponent<platform::RectTransform>();
  place->SetAnchors({1, 0.5f}, {1, 0.5f});
  // Measured from the middle of the bar's right edge to the button's centre, hence the half button
  // on top of the margin.
  place->SetAnchoredPosition({-(Look::Margin + Look::ButtonHeight / 2), 0});
  menuButton.Clicked.Subscribe(header, [&header] { header.OnClickMenu(); });

  // The drop-down menu, under the bar at the right, closed: a panel round its two entries.
  constexpr float Inset = HeaderLook::Padding;
  // The height is two entries plus an inset above and below; a third entry needs another
  // EntryHeight here.
  Object& menu = MakeAnchored(bar, "menuView", {1, 0},
                              {MenuWidth, 2 * HeaderLook::EntryHeight + 2 * Inset}, {-Inset, 0});
  // The anchor is the bar's lower right corner and the pivot the menu's own upper right one, so
  // the panel hangs below the bar and extends to the left.
  menu.GetComponent<platform::RectTransform>()->SetPivot({1, 1});
  // HeadlineAreaPots opens and closes the menu through this group, so the object itself stays
  // active.
  header.menuView = MakeWeak(MakeGroup(menu, false));
  PaintArt(menu, "panel", true);
  // The numbers passed on must match CanvasControllerPots::OnMenuItemClick, where 0 loads the
  // match game and 1 the outside scene.
  MakeMenuEntry(menu, "menuItem0", "Match predictor", 0, header,
                [&header] { header.OnClickMenuItem(0); });
  MakeMenuEntry(menu, "menuItem1", "More from the club", 1, header,
                [&header] { header.OnClickMenuItem(1); });
  return header;
}

}  // namespace

void BuildSeasonVoteScene(platform::Runtime& runtime) {
  // The controller looks both of these up by Instance. Without the fetcher its feed requests do
  // nothing; without the dispatcher no picture or feed reaches it.
  runtime.CreateObject("DataFetcher").AddComponent<DataFetcher>();
  runtime.CreateObject("DataDispatcher").AddComponent<DataDispatcher>();

  // Drawn in child order: the background, the screens, the header, then the cover.
  Object& canvas = MakeCanvas(runtime, "Canvas");
  // Has to exist before the screens, as BuildInstructionScreen writes the words and the picture
  // straight into it.
  auto& controller = canvas.AddComponent<CanvasControllerPots>();
  // The plain colour is what shows behind the vote until the downloaded background is switched on,
  // or for good if it never comes.
  Paint(MakeFullScreen(canvas, "Background"), Look::Navy);
  Object& background = MakeFullScreen(canvas, "bg");
  auto& bg = background.AddComponent<platform::RawImage>();
  bg.SetRaycastTarget(false);
  background.SetActive(false);
  controller.bg = MakeWeak(bg);

  controller.votingScreen =
      MakeWeak(BuildVotingScreen(canvas, runtime.GetContext().Get<Settings>().sponsorLinkUrl));
  controller.instructionScreen = MakeWeak(BuildInstructionScreen(canvas, controller));
  // Built after both screens so that the open menu, which hangs down over them, is drawn on top.
  controller.headlineArea = MakeWeak(BuildHeadlineAreaPots(canvas));

  // Added last to lie above the header too.
  Object& cover = MakeFullScreen(canvas, "loading");
  Paint(cover, Look::DeepNavy, true);
  MakeText(cover, "title", "Player of the Season", Look::TitleSize, {ContentWidth, 160}, {0, 120})
      .SetStyle(platform::FontStyle::Bold);
  MakeText(cover, "caption", "Loading the season vote...", Look::BodySize, {ContentWidth, 96},
           {0, -40})
      .SetColor(Look::Muted);
  // Starts opaque and taking input, so nothing below can be tapped until LiftLoading fades it and
  // turns its input off.
  controller.loading = MakeWeak(MakeGroup(cover, true));
}

}  // namespace touchline::scenes
