/*
 * Assembles the soccer scene at run time: the 3D field and its camera, a canvas above it with a
 * header bar and leaderboard panel, and the event wiring between them. Layout constants shared by
 * the panel and the view band keep the two from overlapping. Button clicks go through the screen's
 * Back and PlayAgain events, and the handlers for those are attached last, once the keeper and
 * screen they refer to exist. Leaderboard rows are not made here; the screen gets a row template
 * and a container, and a feed gets the screen to fill.
 */
#include "module/soccer/scene/SoccerScene.h"

#include <string>
#include <string_view>

#include "module/common/Look.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/SceneKit.h"
#include "module/soccer/GoalKeeperMove.h"
#include "module/soccer/LeaderBoardRow.h"
#include "module/soccer/LeaderBoardScreen.h"
#include "module/soccer/SoccerLeaderboardFeed.h"
#include "module/soccer/scene/SoccerField.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CameraViewportFitter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace touchline::scenes {

using platform::Object;
using platform::Runtime;
using platform::Vector2;

namespace {

using Look::ButtonHeight;
using Look::HeaderHeight;
using Look::Margin;
constexpr float RowHeight = 56;
// Room for the reference server's whole board.
constexpr int RowsShown = 12;
constexpr float Padding = 32;
constexpr float TitleHeight = 64;
constexpr float RowsHeight = RowHeight * RowsShown;
// From top to bottom: 32 + 64 + 16 + 672 + 24 + ButtonHeight + 32, that is 840 plus the button.
// BuildLeaderBoard repeats the 16 when it places the rows, so change both together. ViewBottom
// follows this sum, so a taller panel leaves a shorter camera view.
constexpr float PanelHeight = Padding + TitleHeight + 16 + RowsHeight + 24 + ButtonHeight + Padding;
constexpr float RowsWidth = 1080 - 2 * Margin - 2 * Padding;
// Where the 3D view's band begins above the bottom of the canvas.
constexpr float ViewBottom = Margin + PanelHeight + 24;

// An element placed by anchors and offsets in its parent.
Object& MakeAnchored(Object& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 offsetMin, Vector2 offsetMax) {
  Object& object = parent.GetRuntime().CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<platform::RectTransform>();
  // offsetMin counts from the lower left anchor and offsetMax from the upper right one, so an
  // inset at the right or top is negative.
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
  return object;
}

// A cell across the row's height between two horizontal anchors (fractions of the row's
// width) moved in by `left` and `right` pixels.
platform::Text& MakeColumn(Object& row, std::string name, int size, platform::Color colour,
                           Vector2 anchors, float left, float right,
                           platform::HorizontalAlignment alignment,
                           platform::FontStyle style = platform::FontStyle::Normal) {
  Object& cell =
      MakeAnchored(row, std::move(name), {anchors.x, 0}, {anchors.y, 1}, {left, 0}, {right, 0});
  auto& label = cell.AddComponent<platform::Text>();
  label.SetFontSize(size);
  label.SetColor(colour);
  label.SetStyle(style);
  label.SetAlignment(alignment, platform::VerticalAlignment::Middle);
  label.SetWrap(false);
  label.SetRaycastTarget(false);
  return label;
}

// A row: the rank, the name from the left, the score against the right edge.
Object& MakeRow(Runtime& runtime) {
  using platform::HorizontalAlignment;
  // Created without a parent, since the template is only handed the runtime; the size is therefore
  // set outright instead of by stretching.
  Object& row = runtime.CreateObject("LeaderBoardRow");
  row.AddComponent<platform::RectTransform>().SetSizeDelta({RowsWidth, RowHeight});
  auto& texts = row.AddComponent<LeaderBoardRow>();
  // Equal anchors pin a column to one edge: Rank takes 0 to 88 from the left and Score the 200
  // units ending 16 short of the right. UserName stretches between them, from 112 to 240 short of
  // the right edge, leaving gaps of 24.
  texts.Rank = &MakeColumn(row, "Rank", Look::CaptionSize, Look::Muted, {0, 0}, 0, 88,
                           HorizontalAlignment::Right);
  texts.UserName = &MakeColumn(row, "UserName", Look::BodySize, Look::White, {0, 1}, 112, -240,
                               HorizontalAlignment::Left);
  texts.Score = &MakeColumn(row, "Score", Look::BodySize, Look::Gold, {1, 1}, -216, -16,
                            HorizontalAlignment::Right, platform::FontStyle::Bold);
  return row;
}

LeaderBoardScreen& BuildLeaderBoard(Object& canvas) {
  Object& panel = MakeAnchored(canvas, "LeaderBoardScreen", {0, 0}, {1, 0}, {Margin, Margin},
                               {-Margin, Margin + PanelHeight});
  panel.AddComponent<platform::Image>().SetSprite(Art(canvas.GetRuntime(), "panel"));
  panel.AddComponent<platform::CanvasGroup>();
  auto& screen = panel.AddComponent<LeaderBoardScreen>();

  auto& title = MakeAnchored(panel, "Title", {0, 1}, {1, 1}, {Padding, -Padding - TitleHeight},
                             {-Padding, -Padding})
                    .AddComponent<platform::Text>();
  title.SetText("Leaderboard");
  title.SetFontSize(Look::HeadingSize);
  title.SetStyle(platform::FontStyle::Bold);
  title.SetRaycastTarget(false);

  // Offsets run down from the panel's top edge: -32 - 64 - 16 = -112, so the rows span -112 to
  // -784.
  const float rowsTop = -Padding - TitleHeight - 16;
  Object& rows = MakeAnchored(panel, "Rows", {0, 1}, {1, 1}, {Padding, rowsTop - RowsHeight},
                              {-Padding, rowsTop});
  rows.AddComponent<platform::VerticalLayoutGroup>();
  screen.leaderBoardRow = MakeRow;
  screen.leaderBoardRowParent = &rows;

  // Counted from the panel's middle: down half its height, then up by Padding and half a button,
  // which leaves Padding below the button.
  platform::Button& playButton =
      MakeButton(panel, "PlayAgainButton", "Play again", {480, ButtonHeight},
                 {0, -PanelHeight / 2 + Padding + ButtonHeight / 2});
  playButton.Clicked.Subscribe(screen, [&screen] { screen.OnClickPlayAgain(); });
  return screen;
}

// The band between the header and the leaderboard where the camera's view shows, with the
// navy ground under the leaderboard.
void BuildViewBand(Object& canvas, platform::Camera& camera) {
  MakeAnchored(canvas, "Ground", {0, 0}, {1, 0}, {0, 0}, {0, ViewBottom})
      .AddComponent<platform::Image>()
      .SetColor(Look::Navy);
  // Starts at the same ViewBottom where Ground ends, so the two meet without a gap or overlap.
  Object& view = MakeAnchored(canvas, "View", {0, 0}, {1, 1}, {0, ViewBottom}, {0, -HeaderHeight});
  view.AddComponent<platform::CameraViewportFitter>().SetCamera(camera);
}

}  // namespace

void BuildSoccerScene(Runtime& runtime) {
  // The soccer leaderboard document comes through the match game's data services.
  runtime.CreateObject("DataFetcher").AddComponent<DataFetcher>();
  runtime.CreateObject("DataDispatcher").AddComponent<DataDispatcher>();

  const SoccerField field = BuildSoccerField(runtime);
  GoalKeeperMove& keeper = field.keeper;

  Object& canvas = MakeCanvas(runtime, "Canvas");
  // Made before the header and the panel so that the ground comes beneath them in the canvas.
  BuildViewBand(canvas, field.camera);
  platform::Button& back = MakeHeaderBar(canvas, "AR soccer");
  LeaderBoardScreen& screen = BuildLeaderBoard(canvas);
  back.Clicked.Subscribe(screen, [&screen] { screen.OnClickBack(); });

  runtime.CreateObject("SoccerLeaderboardFeed").AddComponent<SoccerLeaderboardFeed>().screen =
      &screen;

  Runtime* rt = &runtime;
  // Runs long after this function has returned, so it keeps its own copy of the runtime pointer.
  auto leave = [rt] {
    rt->ReleaseUnreferencedAssets();
    rt->CollectGarbage();
    rt->RequestQuit();
  };
  screen.Back.Subscribe(screen, leave);
  screen.PlayAgain.Subscribe(keeper, [&keeper] { keeper.Restart(); });
  // The back key takes the same path as the header's button, so both end in leave.
  canvas.AddComponent<BackKeyHandler>().OnBack = [&screen] { screen.OnClickBack(); };
}

}  // namespace touchline::scenes
