/*
 * Assembles the soccer scene: the data services, the goal with its moving keeper, the camera, and
 * a canvas with a header and a leaderboard panel. BuildSoccerScene calls the helpers in an order
 * set by what they need from each other: the keeper hangs under the goal, and the back button can
 * be wired only once the leaderboard screen exists. The header's button and the back key both call
 * the screen's OnClickBack. Leaving the scene hangs on the screen's Back event, and restarting the
 * keeper on its PlayAgain event.
 */
#include "module/scenes/SoccerScene.h"

#include <cstdint>

#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/SceneKit.h"
#include "module/soccer/CamLook.h"
#include "module/soccer/GoalKeeperMove.h"
#include "module/soccer/LeaderBoardRow.h"
#include "module/soccer/LeaderBoardScreen.h"
#include "module/soccer/SoccerLeaderboardFeed.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace touchline::scenes {

using platform::Object;
using platform::Runtime;
using platform::Vector2;
using platform::Vector3;

namespace {

// Splits a 0xRRGGBB number into channels from 0 to 1, always opaque. 0xF2B705 gives 242, 183 and
// 5, which become about 0.95, 0.72 and 0.02. Bits above the lowest 24 are ignored.
platform::Color Rgb(std::uint32_t hex) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
          static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
          1};
}

const platform::Color DeepNavy = Rgb(0x071426);
const platform::Color Panel = Rgb(0x132C52);
const platform::Color Gold = Rgb(0xF2B705);
const platform::Color Muted = Rgb(0x9AA5B1);

// The pitch: the goal line runs along x at GoalDistance in front of the camera's spot.
constexpr float GoalDistance = 11;
constexpr float GoalWidth = 7.32f;
constexpr float GoalHeight = 2.44f;
// Less than half the goal's width, 3.66, so the keeper's limits lie 0.86 inside each post.
constexpr float KeeperReach = 2.8f;
// The camera stands 2 behind the origin, from which GoalDistance is measured, so the goal line is
// 13 away from it along z.
constexpr Vector3 CameraSpot{0, 1.1f, -2};

constexpr float HeaderHeight = 180;
constexpr float Margin = 48;
constexpr float RowHeight = 56;
// Room for the reference server's whole board.
constexpr int RowsShown = 12;

// An element placed by anchors and offsets in its parent.
Object& MakeAnchored(Object& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 offsetMin, Vector2 offsetMax) {
  Object& object = parent.GetRuntime().CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<platform::RectTransform>();
  // Each offset is measured from its own anchor. Where two anchors share a coordinate, the offsets
  // alone set the size on that axis; where they differ, the offsets are insets from the parent's
  // edges. The six arguments set this overload apart from the MakeAnchored of SceneKit.
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
  return object;
}

platform::Text& MakeLabel(Object& parent, std::string name, std::string text, int size,
                          platform::Color colour, Vector2 boxSize, Vector2 offset,
                          platform::FontStyle style = platform::FontStyle::Normal) {
  platform::Text& label = MakeText(parent, std::move(name), std::move(text), size, boxSize, offset);
  // MakeText has already made the text white and deaf to taps; only the colour and style are
  // replaced.
  label.SetColor(colour);
  label.SetStyle(style);
  return label;
}

void BuildPitch(Runtime& runtime) {
  Object& pitch = runtime.CreateObject("Pitch");
  // Halfway between the origin and the goal line, at z 5.5.
  pitch.GetTransform().SetLocalPosition({0, 0, GoalDistance / 2});
}

Object& BuildGoal(Runtime& runtime) {
  Object& goal = runtime.CreateObject("Goal");
  goal.GetTransform().SetLocalPosition({0, 0, GoalDistance});
  // Posts and crossbar are children of the goal, so their positions are relative to the middle of
  // the goal line: the posts stand at x -3.66 and 3.66.
  runtime.CreateObject("LeftPost", &goal).GetTransform().SetLocalPosition({-GoalWidth / 2, 0, 0});
  runtime.CreateObject("RightPost", &goal).GetTransform().SetLocalPosition({GoalWidth / 2, 0, 0});
  runtime.CreateObject("Crossbar", &goal).GetTransform().SetLocalPosition({0, GoalHeight, 0});
  return goal;
}

GoalKeeperMove& BuildKeeper(Runtime& runtime, Object& goal) {
  // The keeper moves along its local z; the goal line turns that onto the goal's width.
  Object& line = runtime.CreateObject("GoalLine", &goal);
  line.GetTransform().SetLocalPosition({0, 0, -0.6f});
  line.GetTransform().SetLocalEulerAngles({0, 90, 0});
  Object& keeper = runtime.CreateObject("GoalKeeper", &line);
  auto& move = keeper.AddComponent<GoalKeeperMove>();
  // These limits are along the keeper's own axis, so they stay symmetric about the goal's middle
  // only while the line is centred on the goal.
  move.minLeft = -KeeperReach;
  move.maxRight = KeeperReach;
  return move;
}

void BuildCamera(Runtime& runtime) {
  Object& camera = runtime.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetLocalPosition(CameraSpot);
  auto& look = camera.AddComponent<CamLook>();
  look.sensitivity = 0.05f;
  look.Smoothing = 3;
}

Object& MakeRow(Runtime& runtime) {
  // The row is created without a parent, as this function is handed to the leaderboard screen as
  // its row factory, next to the parent meant for the rows.
  Object& row = runtime.CreateObject("LeaderBoardRow");
  auto& rect = row.AddComponent<platform::RectTransform>();
  rect.SetSizeDelta({0, RowHeight});
  auto& texts = row.AddComponent<LeaderBoardRow>();
  // The columns are placed by their centres and must not overlap: rank covers -432 to -312, the
  // name -312 to 248 and the score 272 to 472. Widening one means moving its neighbours.
  texts.Rank = &MakeLabel(row, "Rank", "", 28, Muted, {120, RowHeight}, {-372, 0});
  texts.UserName =
      &MakeLabel(row, "UserName", "", 36, platform::Color::White(), {560, RowHeight}, {-32, 0});
  texts.Score =
      &MakeLabel(row, "Score", "", 36, Gold, {200, RowHeight}, {372, 0}, platform::FontStyle::Bold);
  return row;
}

LeaderBoardScreen& BuildLeaderBoard(Object& canvas) {
  constexpr float Padding = 32;
  constexpr float TitleHeight = 64;
  constexpr float ButtonHeight = 120;
  constexpr float RowsHeight = RowHeight * RowsShown;
  // From top to bottom: padding, title, gap, rows, gap, button, padding. With 12 rows of 56 that
  // is 32 + 64 + 16 + 672 + 24 + 120 + 32 = 960. The offsets below repeat these gaps, so change
  // both together.
  constexpr float PanelHeight =
      Padding + TitleHeight + 16 + RowsHeight + 24 + ButtonHeight + Padding;

  // Anchored to the bottom edge only, so the panel keeps its height on a taller canvas and its
  // width follows the canvas less the margins.
  Object& panel = MakeAnchored(canvas, "LeaderBoardScreen", {0, 0}, {1, 0}, {Margin, Margin},
                               {-Margin, Margin + PanelHeight});
  panel.AddComponent<platform::Image>().SetColor(Panel);
  panel.AddComponent<platform::CanvasGroup>();
  auto& screen = panel.AddComponent<LeaderBoardScreen>();

  auto& title = MakeAnchored(panel, "Title", {0, 1}, {1, 1}, {Padding, -Padding - TitleHeight},
                             {-Padding, -Padding})
                    .AddComponent<platform::Text>();
  title.SetText("Leaderboard");
  title.SetFontSize(48);
  title.SetStyle(platform::FontStyle::Bold);
  title.SetRaycastTarget(false);

  // Measured down from the panel's top: -32 - 64 - 16 = -112. The rows end at -784, which is 176
  // above the panel's bottom and 24 above the button's top edge.
  const float rowsTop = -Padding - TitleHeight - 16;
  Object& rows = MakeAnchored(panel, "Rows", {0, 1}, {1, 1}, {Padding, rowsTop - RowsHeight},
                              {-Padding, rowsTop});
  rows.AddComponent<platform::VerticalLayoutGroup>();
  screen.leaderBoardRow = MakeRow;
  screen.leaderBoardRowParent = &rows;

  Object& playAgain = MakeAnchored(panel, "PlayAgainButton", {0.5f, 0}, {0.5f, 0}, {-240, Padding},
                                   {240, Padding + ButtonHeight});
  playAgain.AddComponent<platform::Image>().SetColor(Gold);
  MakeLabel(playAgain, "Label", "Play again", 36, DeepNavy, {480, ButtonHeight}, {},
            platform::FontStyle::Bold);
  auto& playButton = playAgain.AddComponent<platform::Button>();
  // The closure holds the screen by reference, so it must not run after the screen is gone.
  playButton.Clicked.Subscribe(screen, [&screen] { screen.OnClickPlayAgain(); });
  return screen;
}

platform::Button& BuildHeader(Object& canvas) {
  Object& header = MakeAnchored(canvas, "Header", {0, 1}, {1, 1}, {0, -HeaderHeight}, {0, 0});
  header.AddComponent<platform::Image>().SetColor(DeepNavy);
  MakeLabel(header, "Title", "AR soccer", 48, platform::Color::White(), {600, HeaderHeight}, {},
            platform::FontStyle::Bold);
  // 160 wide and 120 high, centred in the 180 high header with 30 free above and below.
  Object& back =
      MakeAnchored(header, "BackButton", {0, 0.5f}, {0, 0.5f}, {Margin, -60}, {Margin + 160, 60});
  back.AddComponent<platform::Image>().SetColor(Panel);
  MakeLabel(back, "Label", "Back", 36, platform::Color::White(), {160, 120}, {},
            platform::FontStyle::Bold);
  // Returned without a handler, because the screen that handles it is built after the header.
  return back.AddComponent<platform::Button>();
}

}  // namespace

void BuildSoccerScene(Runtime& runtime) {
  // The soccer leaderboard document comes through the match game's data services.
  runtime.CreateObject("DataFetcher").AddComponent<DataFetcher>();
  runtime.CreateObject("DataDispatcher").AddComponent<DataDispatcher>();

  BuildPitch(runtime);
  Object& goal = BuildGoal(runtime);
  GoalKeeperMove& keeper = BuildKeeper(runtime, goal);
  BuildCamera(runtime);

  Object& canvas = MakeCanvas(runtime, "Canvas");
  platform::Button& back = BuildHeader(canvas);
  LeaderBoardScreen& screen = BuildLeaderBoard(canvas);
  back.Clicked.Subscribe(screen, [&screen] { screen.OnClickBack(); });

  // The feed needs its target screen, so it is created after the leaderboard and gets the pointer
  // at once.
  runtime.CreateObject("SoccerLeaderboardFeed").AddComponent<SoccerLeaderboardFeed>().screen =
      &screen;

  Runtime* rt = &runtime;
  // Holds the runtime by pointer, so a copy of the closure stays valid after this function
  // returns, as long as the runtime lives. Assets and garbage are dealt with before the quit
  // request.
  auto leave = [rt] {
    rt->ReleaseUnreferencedAssets();
    rt->CollectGarbage();
    rt->RequestQuit();
  };
  screen.Back.Subscribe(screen, leave);
  screen.PlayAgain.Subscribe(keeper, [&keeper] { keeper.Restart(); });
  canvas.AddComponent<BackKeyHandler>().OnBack = [&screen] { screen.OnClickBack(); };
}

}  // namespace touchline::scenes
