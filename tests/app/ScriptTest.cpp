/*
 * Checks the script language in two stages: ParseScript turns text into commands or an error that
 * names the line, and ScriptPlayer carries the commands out against a runtime inside the test
 * process. The play tests call BeforeFrame, which feeds the frame's input or changes the tracking,
 * and then Tick, which runs the frame. BeforeFrame gives false when the script has ended or
 * failed, and Error() tells which. Time is counted in frames, so expected durations are frame
 * counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Script.h"
#include "platform/ar/ARSession.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using app::ParseScript;
using app::ScriptCommand;

TEST(ScriptParse, ReadsEveryCommandAndNamesTheBadLine) {
  std::string error;
  // Twelve lines give ten commands, as the blank line and the note give none.
  const auto commands = ParseScript(
      "wait 0.5\n\n# note\ntap 10 20\ntap Start\ndrag 1 2 30 -40 5\nkey escape\ndump\n"
      "key shift+tab\nscreenshot shot.png\nkey left\nkey up\n",
      &error);
  ASSERT_TRUE(commands) << error;
  ASSERT_EQ(commands->size(), 10u);
  EXPECT_EQ((*commands)[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_EQ((*commands)[1].kind, ScriptCommand::Kind::TapAt);
  EXPECT_EQ((*commands)[2].objectName, "Start");
  EXPECT_EQ((*commands)[3].steps, 5);
  EXPECT_EQ((*commands)[3].line, 6);
  EXPECT_EQ((*commands)[6].key, platform::KeyCode::Tab);
  EXPECT_TRUE((*commands)[6].shift);
  EXPECT_EQ((*commands)[7].kind, ScriptCommand::Kind::Screenshot);
  EXPECT_EQ((*commands)[7].objectName, "shot.png");
  EXPECT_EQ((*commands)[8].key, platform::KeyCode::Left);
  EXPECT_EQ((*commands)[9].key, platform::KeyCode::Up);

  // Beside missing and surplus words, these hold values out of range: a negative wait, zero steps,
  // a plane with no width, an await of no time. Shift+tab is accepted by key but not by hold.
  for (const char* bad : {"wait",
                          "wait -1",
                          "tap 1 2 3",
                          "drag 1 2 3",
                          "key f1",
                          "dump now",
                          "screenshot",
                          "screenshot a b",
                          "mouse 1",
                          "mouse 1 2 0",
                          "hold",
                          "hold shift+tab",
                          "release 1",
                          "plane add floor 0 0 0 1",
                          "plane add a 0 0 0 0 1",
                          "plane remove",
                          "plane move a",
                          "camera 0 1 2 3",
                          "await",
                          "await 5",
                          "await 0 ready",
                          "await soon ready"}) {
    EXPECT_FALSE(ParseScript(std::string("wait 1\n") + bad, &error)) << bad;
    EXPECT_NE(error.find("script line 2"), std::string::npos) << error;
  }
}

class ScriptPlay : public RuntimeFixture {};

TEST_F(ScriptPlay, TapByNameHitsTheObjectsCentreAndWaitsCountFrameTime) {
  auto& canvas = Make("Canvas");
  // The reference size puts the centre at 540, 960. The button's offset of 200, -300 then gives
  // 740, 660, the point expected below.
  canvas.AddComponent<platform::Canvas>().SetReferenceResolution({1080, 1920});
  auto& button = Make("Target", &canvas);
  auto& rect = button.AddComponent<platform::RectTransform>();
  rect.SetSizeDelta({100, 100});
  rect.SetAnchoredPosition({200, -300});
  button.AddComponent<platform::Image>();

  std::string error;
  int dumps = 0;
  app::ScriptPlayer player(*ParseScript("tap Target\nwait 0.5\ndump\n", &error), [&] { ++dumps; });
  std::vector<platform::Vector2> presses;
  int frames = 0;
  // The limit of 200 frames ends the test if the script should hang.
  while (player.BeforeFrame(runtime) && frames < 200) {
    for (const auto& e : runtime.GetInput().PointerEvents()) presses.push_back(e.position);
    Tick();
    ++frames;
    // In the first frame the events are read again after the Tick, so the press is caught whether
    // it shows before or during the frame.
    if (frames == 1) {
      for (const auto& e : runtime.GetInput().PointerEvents()) presses.push_back(e.position);
    }
  }
  EXPECT_TRUE(player.Error().empty());
  EXPECT_EQ(dumps, 1);
  ASSERT_FALSE(presses.empty());
  EXPECT_NEAR(presses[0].x, 540 + 200, 1);
  EXPECT_NEAR(presses[0].y, 960 - 300, 1);
  // Half a second is 30 frames at 60 a second, and the tap takes one more.
  EXPECT_NEAR(frames, 31, 2);
}

TEST_F(ScriptPlay, MouseMotionSpreadsOverItsStepsWhileAHeldKeyStaysDown) {
  std::string error;
  const auto commands =
      ParseScript("hold space\nmouse 30 -12 3\nmouse 5 5\nrelease space\n", &error);
  ASSERT_TRUE(commands) << error;
  app::ScriptPlayer player(*commands, nullptr);
  std::vector<platform::Vector2> motion;
  std::vector<bool> spaceHeld;
  while (player.BeforeFrame(runtime)) {
    Tick();
    motion.push_back(runtime.GetInput().MouseDelta());
    spaceHeld.push_back(runtime.GetInput().GetKey(platform::KeyCode::Space));
  }
  // One entry per frame: the hold moves nothing, 30 -12 over 3 steps gives 10 -4 three times, the
  // second mouse line has no step count and takes one frame, and the release is still again. The
  // steps add up to the whole motion.
  EXPECT_EQ(motion,
            (std::vector<platform::Vector2>{{0, 0}, {10, -4}, {10, -4}, {10, -4}, {5, 5}, {0, 0}}));
  EXPECT_EQ(spaceHeld, (std::vector<bool>{true, true, true, true, true, false}));
  EXPECT_EQ(runtime.GetInput().GetAxis(platform::Input::MouseXAxis), 0);
}

TEST_F(ScriptPlay, PlaneAndCameraLinesDriveTheArTracking) {
  std::string error;
  const auto commands = ParseScript(
      "plane add table 1 0.75 2 1.5 0.5\ncamera 0 1.2 -1 90 20\nplane remove table\n"
      "plane remove table\n",
      &error);
  ASSERT_TRUE(commands) << error;
  app::ScriptPlayer player(*commands, nullptr);
  auto& session = runtime.GetSystem<platform::ARSession>();
  // The plane is there after BeforeFrame alone, before any Tick, so the frame already sees it.
  ASSERT_TRUE(player.BeforeFrame(runtime));
  ASSERT_EQ(session.Planes().count("table"), 1u);
  const platform::TrackedPlane& table = session.Planes().at("table");
  EXPECT_EQ(table.pose.position, (platform::Vector3{1, 0.75f, 2}));
  EXPECT_EQ(table.size, (platform::Vector2{1.5f, 0.5f}));
  Tick();
  // The camera turns at once and walks there, a short way each frame, as a trigger can see.
  const platform::Vector3 start = session.CameraPosition();
  const platform::Vector3 end{0, 1.2f, -1};
  int frames = 0;
  // Ends on exact equality, so the last step has to land on the goal itself and not near or past
  // it.
  for (platform::Vector3 last = start; last != end; last = session.CameraPosition()) {
    ASSERT_TRUE(player.BeforeFrame(runtime));
    // The small allowance is for rounding in float arithmetic.
    EXPECT_LE((session.CameraPosition() - last).Length(),
              app::ScriptPlayer::CameraStepMetres + 1e-5f);
    EXPECT_EQ(session.CameraYaw(), 90);
    EXPECT_EQ(session.CameraPitch(), 20);
    Tick();
    ASSERT_LT(++frames, 100);
  }
  // Rounded up because the last, shorter step takes a frame as well: a way of 2.5 steps needs 3
  // frames.
  EXPECT_EQ(frames, static_cast<int>(
                        std::ceil((end - start).Length() / app::ScriptPlayer::CameraStepMetres)));
  EXPECT_EQ(session.Planes().count("table"), 1u) << "the next line waits for the walk's end";
  while (player.BeforeFrame(runtime)) Tick();
  EXPECT_TRUE(session.Planes().empty());
  // The first removal has emptied the list, so the second finds nothing and fails with its own
  // line number.
  EXPECT_NE(player.Error().find("script line 4: no plane named 'table'"), std::string::npos)
      << player.Error();
}

// An await lets frames run until the log has a line with its text, written since the script
// began or the last await ended; a line that never comes stops the script at the await's time.
TEST_F(ScriptPlay, AwaitRunsFramesUntilTheLogSaysSoAndFailsAfterItsTime) {
  std::string error;
  // The double space is deliberate: the words are joined with single spaces, so the text matches
  // an ordinary log line.
  const auto commands = ParseScript(
      "await 5 portal is  ready\ndump\nawait 5 portal is ready\ndump\nawait 0.5 never\n", &error);
  ASSERT_TRUE(commands) << error;
  EXPECT_EQ((*commands)[0].logText, "portal is ready");
  int dumps = 0;
  app::ScriptPlayer player(*commands, [&] { ++dumps; });
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_TRUE(player.BeforeFrame(runtime));
    Tick();
  }
  EXPECT_EQ(dumps, 0);
  runtime.GetLog().Info("the portal is ready now");
  // The await ends and the dump after it runs within this one frame.
  ASSERT_TRUE(player.BeforeFrame(runtime));
  Tick();
  EXPECT_EQ(dumps, 1);
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_TRUE(player.BeforeFrame(runtime)) << "the first line counts for the first await only";
    Tick();
  }
  // The awaited words are a part of the line and need not fill it.
  runtime.GetLog().Info("portal is ready again");
  int frames = 0;
  while (player.BeforeFrame(runtime)) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(dumps, 2);
  // One frame ends the second await and dumps; the last await then runs its 30 frames.
  EXPECT_NEAR(frames, 31, 2) << "half a second for the last await";
  EXPECT_NE(player.Error().find("script line 5: no log line with 'never' within 0.5 s"),
            std::string::npos)
      << player.Error();
}

TEST_F(ScriptPlay, TapOnAMissingObjectStopsWithItsLine) {
  std::string error;
  app::ScriptPlayer player(*ParseScript("wait 0\ntap Nowhere\n", &error), nullptr);
  while (player.BeforeFrame(runtime)) Tick();
  EXPECT_NE(player.Error().find("script line 2"), std::string::npos);
}

}  // namespace
}  // namespace touchline::testing
