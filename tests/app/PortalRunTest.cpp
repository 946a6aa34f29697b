/*
 * Plays scripted visits to the portal by running the program headless on a temporary data folder,
 * and judges them by the exit code and the log on standard error. Both tests write a script file,
 * run it to its end and search the captured text afterwards. The first uses a script of its own
 * and compares the complete sequence of analytics calls; the second takes its script from the
 * README, so a walk there that no longer works fails the test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRunner.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

// A whole visit of the portal as the program plays it against its embedded reference server:
// onboarding, the floor found, the portal opened and walked into, a hotspot touched, photos
// saved, shared and deleted, a link, and back to the host. The analytics of that visit, in
// order, are what the host's service would receive.
TEST(PortalRunTest, AWholeVisitSendsTheExperiencesAnalyticsInOrder) {
  TempFolder folder;
  const std::string script = (folder.Path() / "visit.txt").string();
  // The await lines wait for logged text, as loading and the opening video have no fixed length;
  // the plain waits give each tap time to take effect. In the camera lines the last number tilts
  // the view, 40 down to the floor and 0 straight ahead, and the third one moves the fan from 0 to
  // 3.7, through the door. Capture comes three times because saving, sharing and deleting each use
  // up a photo.
  std::ofstream(script) << "# dispatch, loading and three seconds of splash\n"
                           "await 60 PageEnd\n"
                           "wait 0.5\n"
                           "tap NextButton\n"
                           "wait 0.8\n"
                           "# looking down until the floor is found, then ahead again\n"
                           "camera 0 1.5 0 0 40\n"
                           "wait 2.5\n"
                           "camera 0 1.5 0 0 0\n"
                           "wait 0.3\n"
                           "tap Generate\n"
                           "# the opening video, then the stone and the dome fade in\n"
                           "await 60 PORTAL_GENERATED\n"
                           "wait 1\n"
                           "# through the door, looking at the video hotspot ahead\n"
                           "camera 0 1.5 3.7 0 12\n"
                           "wait 0.5\n"
                           "drag 540 960 0 0 8\n"
                           "wait 1\n"
                           "tap Capture\n"
                           "wait 1\n"
                           "tap SaveButton\n"
                           "wait 2\n"
                           "tap Capture\n"
                           "wait 1\n"
                           "tap ShareButton\n"
                           "wait 1\n"
                           "tap Capture\n"
                           "wait 1\n"
                           "tap DeleteButton\n"
                           "wait 1\n"
                           "tap BookATour\n"
                           "wait 0.5\n"
                           "key escape\n"
                           "wait 0.5\n";
  // The 150 seconds given to the program lie below the runner's 180, which leaves it time to end
  // by itself with its log complete.
  const Outcome run =
      RunProgram({"run", "--experience", "portal", "--headless", "--data-dir",
                  (folder.Path() / "data").string(), "--script", script, "--seconds", "150"},
                 std::chrono::seconds(180));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Exit code 0 is not enough, since a run that simply reaches the end of its script returns it
  // too; this line shows that the escape key led back to the host.
  EXPECT_NE(run.err.find("the module quit back to the host"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("photo saved: ARPortal/"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Share result: Completed, selected app: recorded"), std::string::npos);
  EXPECT_NE(run.err.find("link recorded: "), std::string::npos) << "the book-a-tour link";

  constexpr std::string_view Bridge = "[NativeAnalytics] ";
  std::vector<std::string> calls;
  for (const std::string& line : Lines(run.err)) {
    // Keeps what follows the tag, so anything the log puts before it does not matter: a line
    // ending in "[NativeAnalytics] PageEnd " gives "PageEnd ". The trailing space stays and is
    // part of the expected texts.
    const auto at = line.find(Bridge);
    if (at != std::string::npos) calls.push_back(line.substr(at + Bridge.size()));
  }
  const std::string track = "TrackCustomWithResource AR_PORTAL ";
  const std::string view = " AR_PORTAL_MAIN_CAMERA_VIEW ";
  ASSERT_FALSE(calls.empty()) << run.err;
  std::string hotspot;
  // The video's URL holds the embedded server's address, whose port may differ from run to run.
  // The logged call is therefore picked out, checked by its two ends and put into the expected
  // list as it is. If none is found, hotspot stays empty and both checks below fail.
  for (const std::string& call : calls) {
    if (call.starts_with("TrackCustomWithResource V  AR_PORTAL_VIDEO http")) hotspot = call;
  }
  EXPECT_TRUE(hotspot.ends_with("/files/video/hotspot.mp4")) << hotspot;
  // Compares the whole list, so a missing, extra or swapped call fails. The first two calls have
  // an empty field where the later ones name the camera view. Sharing and the link add no call:
  // the second PHOTO_CAPTURED is followed directly by the third, and PHOTO_DELETED by the closing
  // PageEnd.
  EXPECT_EQ(
      calls,
      (std::vector<std::string>{
          track + "LOADING_ASSETS  ", track + "ASSETS_LOADED  ",
          "PageStart AR_PORTAL_MAIN_CAMERA_VIEW ", "PageStart AR_PORTAL_SPLASH_SCREEN ", "PageEnd ",
          "PageStart AR_PORTAL_MAIN_CAMERA_VIEW ", track + "SCANNING_SURFACE" + view,
          track + "SCAN_SUCCEEDED" + view, track + "GENERATE_PORTAL_PROMPT" + view,
          track + "GENERATE_PORTAL_CLICK" + view, track + "PORTAL_GENERATED" + view,
          track + "PORTAL_ENTER" + view, hotspot, track + "PHOTO_CAPTURED" + view,
          track + "PHOTO_DOWNLOAD" + view, track + "PHOTO_CAPTURED" + view,
          track + "PHOTO_CAPTURED" + view, track + "PHOTO_DELETED" + view, "PageEnd "}));
}

// The README's walk into the portal, its lines as they stand there, played against the
// embedded server: the fan passes through the door into the portal world and touches the video
// hotspot there.
TEST(PortalRunTest, TheReadmesWalkReachesThePortalWorld) {
  std::ifstream readme(TOUCHLINE_README);
  ASSERT_TRUE(readme) << TOUCHLINE_README;
  std::string walk;
  bool inBlock = false;
  for (std::string line; std::getline(readme, line);) {
    // The marker has to match the whole line. It is copied too, harmlessly, as a # line is a
    // comment in a script. Fences before it are passed over because inBlock is still false, and
    // the closing one ends the loop before it can be added.
    if (line == "# a walk into the portal") inBlock = true;
    if (inBlock && line == "```") break;
    if (inBlock) walk += line + "\n";
  }
  ASSERT_FALSE(walk.empty()) << "the README has no walk into the portal";
  TempFolder folder;
  const std::string script = (folder.Path() / "walk.txt").string();
  std::ofstream(script) << walk;
  const Outcome run =
      RunProgram({"run", "--experience", "portal", "--headless", "--data-dir",
                  (folder.Path() / "data").string(), "--script", script, "--seconds", "150"},
                 std::chrono::seconds(180));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Looks for single calls instead of the full list, so the README's walk can gain or lose other
  // steps without breaking this test.
  EXPECT_NE(run.err.find("TrackCustomWithResource AR_PORTAL PORTAL_ENTER"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("TrackCustomWithResource V  AR_PORTAL_VIDEO "), std::string::npos)
      << "the hotspot ahead opened";
  EXPECT_NE(run.err.find("the module quit back to the host"), std::string::npos);
}

}  // namespace
}  // namespace touchline::testing
