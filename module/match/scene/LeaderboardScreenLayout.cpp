/*
 * Builds the object tree of the leaderboard screen and hands the screen weak references to the
 * parts it changes later. BuildLeaderboardScreenContent runs the local builders from back to
 * front: tabs, loading line, players' table, users' table with its blur, settings button, snack
 * bar. The two tables fill the same area and differ at first only in their canvas groups, so
 * switching tabs needs no rebuilding. Players get a fixed set of rows made up front, while users'
 * rows come from a template given to a recycling list. Column heads and rows go through
 * MakeColumns, which keeps them in line.
 */
#include "module/match/scene/LeaderboardScreenLayout.h"

#include <string>

#include "module/common/Look.h"
#include "module/match/scene/MatchScreenKit.h"
#include "module/match/ui/LeaderboardScreen.h"
#include "module/match/ui/PlayerScoreTableRow.h"
#include "module/match/ui/UserScoreTableRow.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;
using platform::Vector2;

namespace {

constexpr float Width = ContentWidth;
constexpr float TabsTop = 40;
// Vertical positions build on each other from the top, so a change to the tab bar's height moves
// both tables, the loading line and the settings button with it.
constexpr float TablesTop = TabsTop + Look::TabBarHeight + Look::Gap;
constexpr float CaptionHeight = 120;
constexpr float ColumnsHeight = 56;
// Measured from the top of a table, not of the screen: 120 + 56 + 8 = 184.
constexpr float ListTop = CaptionHeight + ColumnsHeight + 8;
constexpr float RowHeight = 152;
// The gap between rows is part of RowHeight, so rows are placed exactly 152 apart and the visible
// panel is shorter by SmallGap.
constexpr float RowPanelHeight = RowHeight - Look::SmallGap;
constexpr float RankWidth = 104;
constexpr float ScoreWidth = 180;
constexpr float HeadshotSize = 104;

// The three columns every row and the column heads share: rank, name (after `nameStart`), and
// the number at the right.
struct Columns {
  // Plain pointers for use while building; the text components belong to their objects, and views
  // that keep them wrap them with MakeWeak.
  platform::Text* rank;
  platform::Text* name;
  platform::Text* score;
};
// Makes the three texts empty; the caller or the row's view fills them. Rank and name are anchored
// to the parent's left edge and the score to its right, and the name gets the width left after
// nameStart, the score column and one gap. A table's heads and its rows must pass the same
// nameStart, or the names no longer stand under their head.
Columns MakeColumns(Object& parent, float height, float nameStart, int size,
                    platform::Color rankColour, platform::Color nameColour,
                    platform::Color scoreColour) {
  platform::Text& rank = MakeLine(parent, "standingText", "", size, rankColour, false, {0, 0.5f},
                                  {RankWidth, height}, {Look::SmallGap, 0});
  rank.SetAlignment(platform::HorizontalAlignment::Center, platform::VerticalAlignment::Middle);
  return {&rank,
          &MakeLine(parent, "playerNameText", "", size, nameColour, false, {0, 0.5f},
                    {Width - nameStart - ScoreWidth - Look::Gap, height}, {nameStart, 0}),
          &MakeLine(parent, "scoreText", "", size, scoreColour, false, {1, 0.5f},
                    {ScoreWidth, height}, {-Look::Margin, 0})};
}

// A table's area below the tabs, with its caption and column heads.
platform::CanvasGroup& MakeTable(Object& screen, std::string name, bool shown, std::string caption,
                                 std::string nameHead, std::string scoreHead, float nameStart) {
  Object& table = MakeFillBelow(screen, std::move(name), TablesTop);
  auto& group = table.AddComponent<platform::CanvasGroup>();
  // A hidden table stays active with its alpha at 0, so it must also stop taking input: both
  // tables cover the same area, and the hidden one could otherwise catch taps meant for the other.
  group.SetAlpha(shown ? 1.0f : 0.0f);
  group.SetInteractable(shown);
  group.SetBlocksRaycasts(shown);
  // Room at the right for the settings button.
  MakeLine(table, "caption", std::move(caption), Look::CaptionSize, Look::Muted, false, {0, 1},
           {Width - Look::TouchTarget - Look::Gap, CaptionHeight}, {Look::Margin, 0});
  Object& heads =
      MakeAnchored(table, "columns", AnchorTop, {Width, ColumnsHeight}, {0, -CaptionHeight});
  const Columns columns = MakeColumns(heads, ColumnsHeight, nameStart, Look::CaptionSize,
                                      Look::Muted, Look::Muted, Look::Muted);
  columns.rank->SetText("#");
  columns.name->SetText(std::move(nameHead));
  columns.score->SetText(std::move(scoreHead));
  return group;
}

// The part of a table under its heads where rows scroll; it catches taps so that a drag
// anywhere on it scrolls.
Object& MakeViewport(Object& table, std::string name) {
  Object& viewport = MakeFillBelow(table, std::move(name), ListTop);
  auto* rect = viewport.GetComponent<platform::RectTransform>();
  // The offsets replace those set by MakeFillBelow, so the top has to be given again as -ListTop
  // (-184) along with the side margins.
  rect->SetOffsetMin({Look::Margin, Look::Margin});
  rect->SetOffsetMax({-Look::Margin, -ListTop});
  Paint(viewport, platform::Color::Clear(), true);
  return viewport;
}

// A row's panel: the row's height but for the gap under it.
platform::Image& MakeRowPanel(Object& row) {
  // Stretches the panel over the row, then lifts its bottom edge by SmallGap, which leaves the
  // height that RowPanelHeight states for the columns.
  Object& panel = MakeFullScreen(row, "panel");
  panel.GetComponent<platform::RectTransform>()->SetOffsetMin({0, Look::SmallGap});
  return PaintArt(panel, "card_frame", true);
}

// Row template for the users' list, which is why the row gets no parent or position here. It
// carries both backgrounds, plain and gold, so that its view can switch between them without
// loading art again.
Object& BuildUserRow(platform::Runtime& runtime) {
  Object& row = runtime.CreateObject("userRow");
  row.AddComponent<platform::RectTransform>();
  auto& view = row.AddComponent<UserScoreTableRow>();
  platform::Image& panel = MakeRowPanel(row);
  view.background = MakeWeak(panel);
  view.plain = Art(runtime, "card_frame");
  view.highlighted = Art(runtime, "card_frame_gold");
  const Columns columns = MakeColumns(panel.GetObject(), RowPanelHeight, RankWidth + Look::Gap,
                                      Look::BodySize, Look::Muted, Look::White, Look::Gold);
  view.standing = MakeWeak(*columns.rank);
  view.playerName = MakeWeak(*columns.name);
  view.score = MakeWeak(*columns.score);
  return row;
}

// Creates all MaxPlayerRows rows at once, hidden, with their views already wired, so showing the
// tally only means filling rows and activating them.
void BuildPlayerRows(Object& content) {
  platform::Runtime& runtime = content.GetRuntime();
  const std::shared_ptr<platform::Texture2D> placeholder =
      ArtTexture(runtime, "headshot_placeholder");
  // Rank, headshot and two gaps come before the name: 104 + 104 = 208 plus twice Gap. The players'
  // table passes the same sum for its heads, so change both together.
  constexpr float NameStart = RankWidth + Look::Gap + HeadshotSize + Look::Gap;
  for (std::size_t i = 0; i < LeaderboardScreen::MaxPlayerRows; ++i) {
    // Rows hang down from the top of the content: row 0 at 0, row 1 at -152, row 3 at -456.
    Object& row = MakeAnchored(content, "playerRow" + std::to_string(i), AnchorTop,
                               {Width, RowHeight}, {0, -static_cast<float>(i) * RowHeight});
    auto& view = row.AddComponent<PlayerScoreTableRow>();
    Object& panel = MakeRowPanel(row).GetObject();
    const Columns columns = MakeColumns(panel, RowPanelHeight, NameStart, Look::BodySize,
                                        Look::Muted, Look::White, Look::Gold);
    view.standing = MakeWeak(*columns.rank);
    view.playerName = MakeWeak(*columns.name);
    view.score = MakeWeak(*columns.score);
    Object& headshot = MakeAnchored(panel, "playerHeadShot", {0, 0.5f},
                                    {HeadshotSize, HeadshotSize}, {RankWidth + Look::Gap, 0});
    auto& picture = headshot.AddComponent<platform::RawImage>();
    picture.SetRaycastTarget(false);
    // One placeholder texture is shared by all rows. The view also keeps it as tempTexture, apart
    // from the picture's current texture.
    picture.SetTexture(placeholder);
    // Drawn over the square picture, in the panel's colour, so the headshot shows as a circle.
    PaintArt(MakeFullScreen(headshot, "cutout"), "headshot_cutout");
    view.playerHeadShot = MakeWeak(picture);
    view.tempTexture = placeholder;
    // Shown once the tally names a player for it.
    row.SetActive(false);
  }
}

// The tab bar: one picture that marks the selected half, under two buttons.
void BuildTabs(LeaderboardScreen& screen, Object& object) {
  platform::Runtime& runtime = object.GetRuntime();
  Object& bar =
      MakeAnchored(object, "selectionTabBg", AnchorTop, {Width, Look::TabBarHeight}, {0, -TabsTop});
  screen.motmSelected = Art(runtime, "segment_players");
  screen.userscoresSelected = Art(runtime, "segment_users");
  // The starting picture marks the users' half. It has to agree with the selected flags passed to
  // the tabs below and with the table that is built visible.
  platform::Image& picture = PaintArt(bar, "segment_users");
  screen.selectionTabBg = MakeWeak(picture);
  // Set before the tabs are made, because the lambda below reads both colours for its labels.
  screen.black = Look::DeepNavy;
  screen.yellow = Look::Gold;
  // Makes one half of the bar. anchorX 0 puts it at the left and 1 at the right, and the same
  // value decides which of the screen's two label references is set.
  const auto tab = [&](std::string name, std::string label, float anchorX,
                       bool selected) -> platform::Button& {
    Object& button =
        MakeAnchored(bar, std::move(name), {anchorX, 0.5f}, {Width / 2, Look::TabBarHeight});
    // Invisible but able to receive taps; what the user sees is the bar's own picture underneath.
    Paint(button, platform::Color::Clear(), true);
    platform::Text& text = Label(button, std::move(label), Look::BodySize,
                                 selected ? screen.black : screen.yellow, true);
    (anchorX == 0 ? screen.motmStandingText : screen.userscoreText) = MakeWeak(text);
    return button.AddComponent<platform::Button>();
  };
  tab("motmTab", "Players", 0, false).Clicked.Subscribe(screen, [&screen] {
    screen.OnClickMoTM();
  });
  tab("userscoresTab", "Fans", 1, true).Clicked.Subscribe(screen, [&screen] {
    screen.OnClickUserScore();
  });
}

// Covers the users' rows until the user agrees to share; taps on it go nowhere.
platform::CanvasGroup& BuildBlur(Object& table) {
  // Starts at CaptionHeight, so it hides the column heads as well as the rows but leaves the
  // caption readable.
  Object& blur = MakeFillBelow(table, "blur", CaptionHeight);
  // Opaque: a name that shows through would defeat it.
  Paint(blur, Look::Panel, true);
  auto& group = blur.AddComponent<platform::CanvasGroup>();
  PaintArt(MakeElement(blur, "lock", {160, 160}, {0, 220}), "icon_lock");
  Object& heading = MakeElement(blur, "heading", {Width - 2 * Look::Margin, 140}, {0, 40});
  Label(heading, "Share your score to see the fans' table", Look::HeadingSize, Look::White, true);
  Object& hint = MakeElement(blur, "hint", {Width - 2 * Look::Margin, 112}, {0, -110});
  Label(hint, "Choose with the settings button above.", Look::BodySize, Look::Muted);
  return group;
}

// Starts invisible at the bottom edge; the returned group lets the screen fade the whole bar,
// frame, tick and text together, through one alpha.
platform::CanvasGroup& BuildSnackbar(Object& object) {
  Object& bar = MakeAnchored(object, "snackbar", {0.5f, 0}, {Width, 120}, {0, Look::Margin});
  // Framed, so that it stands apart from the rows it passes over.
  PaintArt(bar, "card_frame_green");
  auto& group = bar.AddComponent<platform::CanvasGroup>();
  group.SetAlpha(0);
  // Never in the way of the rows under it.
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  PaintArt(MakeAnchored(bar, "tick", {0, 0.5f}, {72, 72}, {Look::Margin, 0}), "icon_tick", false,
           Look::Green);
  // The text starts 96 after the margin: 72 for the tick and 24 of space.
  Object& text = MakeAnchored(bar, "text", {0, 0.5f}, {Width - 200, 120}, {Look::Margin + 96, 0});
  Label(text, "Your sharing choice is saved", Look::BodySize, Look::White)
      .SetAlignment(platform::HorizontalAlignment::Left, platform::VerticalAlignment::Middle);
  return group;
}

}  // namespace

// Call once per screen object, since each call adds a whole new set of children. The order of the
// steps is also the drawing order: the loading line lies under the tables, and the blur over the
// users' rows.
void BuildLeaderboardScreenContent(LeaderboardScreen& screen) {
  Object& object = screen.GetObject();
  platform::Runtime& runtime = object.GetRuntime();
  BuildTabs(screen, object);
  screen.loading =
      MakeWeak(MakeLine(object, "loading", "Loading the standings...", Look::BodySize, Look::Muted,
                        false, AnchorTop, {Width, 64}, {0, -(TablesTop + ListTop + 40)}));

  // Built hidden, while the users' table below is built shown, to match the tab selected at first.
  platform::CanvasGroup& players =
      MakeTable(object, "motmStandingTable", false, "Players the fans picked most", "Player",
                "Picks", RankWidth + Look::Gap + HeadshotSize + Look::Gap);
  screen.motmStandingTable = MakeWeak(players);
  Object& playersView = MakeViewport(players.GetObject(), "playersScroll");
  auto& playersScroll = playersView.AddComponent<platform::ScrollView>();
  // The rows' parent is a child of the viewport, and the scroll view moves it as a whole, so rows
  // keep their fixed positions inside it.
  Object& playerRows = runtime.CreateObject("playerscoreRowsParent", &playersView);
  playersScroll.SetContent(playerRows);
  BuildPlayerRows(playerRows);
  screen.playerscoreRowsParent = MakeWeak(playerRows);

  platform::CanvasGroup& users =
      MakeTable(object, "userscoresTable", true, "Fans ranked by correct picks", "Fan", "Points",
                RankWidth + Look::Gap);
  screen.userscoresTable = MakeWeak(users);
  Object& usersView = MakeViewport(users.GetObject(), "scroll");
  auto& list = usersView.AddComponent<platform::RecyclingList>();
  // The list gets the builder and the row height instead of finished rows. The height must be the
  // one BuildUserRow lays its panel out for.
  list.SetRowTemplate(BuildUserRow, RowHeight);
  screen.scroll = MakeWeak(list);
  // Made after the viewport and as a child of the same table, so it covers the rows and is hidden
  // together with them when the players' tab is chosen.
  screen.blur = MakeWeak(BuildBlur(users.GetObject()));

  // Over the caption row, clear of the blur, so that it can always lift it.
  Object& settings =
      MakeAnchored(object, "settingsButton", {1, 1}, {Look::TouchTarget, Look::TouchTarget},
                   {-Look::Margin, -TablesTop});
  PaintArt(settings, "icon_settings", true);
  // The button hangs on the screen's object and not on a table, so it works on both tabs.
  auto& button = settings.AddComponent<platform::Button>();
  button.Clicked.Subscribe(screen, [&screen] { screen.OnClickSettings(); });
  screen.settingsButton = MakeWeak(button);

  // Built last, so the message is drawn over the tables and the blur.
  screen.snackbar = MakeWeak(BuildSnackbar(object));
}

}  // namespace touchline::scenes
