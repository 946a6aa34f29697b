#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/render/PngCodec.h"
#include "tests/app/ProgramRunner.h"
#include "tests/support/TempFolder.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Clang reports the sanitizer through __has_feature and GCC through __SANITIZE_THREAD__; the
// window test looks at both.
#define TOUCHLINE_THREAD_SANITIZER 1
#endif
#endif

namespace touchline::testing {
namespace {

constexpr const char* XvfbRun = "/usr/bin/xvfb-run";

// A scene id that no route knows keeps the launch scene on its warning.
const std::vector<std::string> LaunchWarning = {"run", "--scene-id", "99", "--screen", "540x960"};

class FrontEndTest : public ::testing::Test {
 protected:
  // Just above the Back button (centred 780 units below the middle, 120 high): the focus ring.
  static constexpr int RingTop = 480 + 390 - 30 - 10;
  // GoogleTest builds a new fixture for each test, so no test sees another's files.
  TempFolder folder;

  std::vector<std::string> Args(std::vector<std::string> extra) const {
    std::vector<std::string> args = LaunchWarning;
    args.insert(args.end(), {"--data-dir", folder.Path().string()});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::string File(const std::string& name) const { return (folder.Path() / name).string(); }
  static std::shared_ptr<platform::Texture2D> ReadPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return platform::DecodePng(bytes);
  }
  // Pixels of the picture's rect (from the top left) that are brighter than `level`.
  static int Bright(const platform::Texture2D& picture, int x, int y, int w, int h,
                    int level = 200) {
    int count = 0;
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        const auto c = picture.GetPixel(i, j);
        if ((c.r + c.g + c.b) / 3 > level) ++count;
      }
    }
    return count;
  }
  // The program in a window on a virtual display of `display` ("WxHxD"), with `args` after the
  // program's name; skipped where there is no virtual display or under TSan.
  Outcome RunInWindow(const std::string& display, const std::vector<std::string>& rest) {
    std::vector<std::string> args = {XvfbRun, "-a", "-s", "-screen 0 " + display,
                                     TOUCHLINE_PROGRAM};
    args.insert(args.end(), rest.begin(), rest.end());
    // SDL's X11 GL driver and D-Bus keep allocations past the end of the process, in libraries
    // it has unloaded by then; leaks of our own show in the headless runs of the same renderer.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = std::string("ASAN_OPTIONS=") +
                                    (sanitizer ? std::string(sanitizer) + ":" : "") +
                                    "detect_leaks=0";
    return RunCommandLine(args, std::chrono::seconds(90), {noLeakCheck});
  }
  static bool IsGold(platform::Color32 c) {
    return c.r > 200 && c.g > 140 && c.g < 220 && c.b < 60;
  }
  static int Gold(const platform::Texture2D& picture, int x, int y, int w, int h) {
    int count = 0;
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) count += IsGold(picture.GetPixel(i, j));
    }
    return count;
  }
};

TEST_F(FrontEndTest, HeadlessScreenshotShowsTheWarningText) {
  const Outcome run =
      RunProgram(Args({"--headless", "--screenshot", File("shot.png"), "--at", "0.5"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("screenshot " + File("shot.png") + " (540x960)"), std::string::npos)
      << run.err;
  const auto picture = ReadPng(File("shot.png"));
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Width(), 540);
  // The warning text's rect: 900 x 400 canvas units at half scale, centred.
  EXPECT_GT(Bright(*picture, 45, 380, 450, 200), 300);
  // A dark strip at the top shows that the count above comes from the text and not from a light
  // background.
  EXPECT_EQ(Bright(*picture, 0, 0, 540, 60), 0);
}

TEST_F(FrontEndTest, ScriptScreenshotsShowTheFocusRingAfterTab) {
  std::ofstream(File("keys.txt")) << "wait 0.3\nscreenshot " << File("before.png")
                                  << "\nwait 0.1\nkey tab\nwait 0.1\nscreenshot "
                                  << File("after.png") << "\nwait 0.1\n";
  const Outcome run = RunProgram(Args({"--headless", "--script", File("keys.txt")}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto before = ReadPng(File("before.png")), after = ReadPng(File("after.png"));
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(Gold(*before, 200, RingTop, 140, 6), 0);
  EXPECT_GT(Gold(*after, 200, RingTop, 140, 6), 100);
}

// A tap hides the focus ring that Tab shows: a screenshot between the two shows the tap's
// effect and not the key's, and one followed only by a dump is still taken.
TEST_F(FrontEndTest, AScriptScreenshotShowsTheLinesBeforeItAndNoneAfter) {
  std::ofstream(File("lines.txt"))
      << "wait 0.3\nkey tab\nwait 0.1\ntap 270 700\nscreenshot " << File("tapped.png")
      << "\nkey tab\nscreenshot " << File("tabbed.png") << "\ndump\n";
  const Outcome run = RunProgram(Args({"--headless", "--script", File("lines.txt")}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\"scenes\""), std::string::npos) << "the dump after the last picture";
  const auto tapped = ReadPng(File("tapped.png")), tabbed = ReadPng(File("tabbed.png"));
  ASSERT_NE(tapped, nullptr);
  ASSERT_NE(tabbed, nullptr);
  EXPECT_EQ(Gold(*tapped, 200, RingTop, 140, 6), 0) << "the key after the screenshot shows";
  EXPECT_GT(Gold(*tabbed, 200, RingTop, 140, 6), 100);
}

TEST_F(FrontEndTest, EveryPictureAskedForIsWrittenOrTheRunFails) {
  // The script's last line is a screenshot; --at asks for a time after the script's end.
  std::ofstream(File("short.txt")) << "wait 0.2\nscreenshot " << File("last.png") << "\n";
  const Outcome run = RunProgram(Args({"--headless", "--script", File("short.txt"), "--screenshot",
                                       File("later.png"), "--at", "30"}));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(ReadPng(File("last.png")), nullptr) << run.err;
  EXPECT_NE(run.err.find("error: no screenshot " + File("later.png") + ": the run ended after"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(File("later.png"))) << "no empty file is left";

  // The launch scene's Back quits the module before the screenshot's line.
  std::ofstream(File("quits.txt"))
      << "tap 270 90\nwait 0.2\nscreenshot " << File("never.png") << "\n";
  const Outcome quit = RunProgram(Args({"--headless", "--script", File("quits.txt")}));
  EXPECT_EQ(quit.exitCode, 1) << quit.err;
  EXPECT_NE(quit.err.find("error: no screenshot " + File("never.png") +
                          ": the run ended before script line 3"),
            std::string::npos)
      << quit.err;
}

#if defined(__SANITIZE_THREAD__) || defined(TOUCHLINE_THREAD_SANITIZER)
#define SKIP_WITHOUT_VIRTUAL_DISPLAY() \
  GTEST_SKIP() << "the X11 and GLX libraries are not instrumented for TSan"
#else
#define SKIP_WITHOUT_VIRTUAL_DISPLAY()                                                       \
  if (access(XvfbRun, X_OK) != 0) {                                                          \
    if (std::getenv("CI")) FAIL() << XvfbRun << " is missing (scripts/setup installs xvfb)"; \
    GTEST_SKIP() << XvfbRun << " is missing";                                                \
  }
#endif

TEST_F(FrontEndTest, TheWindowOpensUnderAVirtualDisplayAndIsPictured) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  // Without --seconds the script's end ends the window's run.
  std::ofstream(File("window.txt")) << "wait 1.5\n";
  const Outcome run =
      RunInWindow("800x600x24", Args({"--screenshot", File("window.png"), "--at", "1", "--script",
                                      File("window.txt"), "--verbose"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("running headless"), std::string::npos) << run.err;
  // Without a sound device the sound library's own lines stay off the log; one line says so.
  EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("mean frame time"), std::string::npos) << run.err;
  const auto picture = ReadPng(File("window.png"));
  ASSERT_NE(picture, nullptr);
  // The window keeps the phone's shape inside the small display: its height fits 600.
  EXPECT_LE(picture->Height(), 540);
  EXPECT_NEAR(static_cast<double>(picture->Width()) / picture->Height(), 0.5625, 0.01);
  const int w = picture->Width(), h = picture->Height();
  EXPECT_GT(Bright(*picture, w / 12, h * 2 / 5, w * 5 / 6, h / 5), 50);
}

TEST_F(FrontEndTest, ALandscapeWindowShowsTheWholePortraitScreen) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  // The match game's instructions, once their pictures are in and the cover has lifted.
  std::ofstream(File("shot.txt")) << "await 60 Downloaded All Images\nwait 3\nscreenshot "
                                  << File("landscape.png") << "\n";
  const Outcome run = RunInWindow(
      "1280x1024x24", {"run", "--experience", "match", "--screen", "1000x640", "--data-dir",
                       folder.Path().string(), "--script", File("shot.txt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto picture = ReadPng(File("landscape.png"));
  ASSERT_NE(picture, nullptr);
  // The screen keeps the canvas's shape at the window's full height, not the window's shape.
  ASSERT_EQ(picture->Width(), 360);
  ASSERT_EQ(picture->Height(), 640);
  // "How to play" sits in its panel, a third of the way down, not up in the tab bar (the top
  // 100 pixels are the header and the tabs)...
  EXPECT_GT(Bright(*picture, 100, 190, 160, 35), 200);
  // ... and "Let's play" is whole: down the middle, one gold pill with the panel's navy above
  // and below it, well inside the screen.
  int top = -1, bottom = -1;
  for (int y = 400; y < 640; ++y) {
    if (!IsGold(picture->GetPixel(180, y))) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  ASSERT_GT(top, 400) << "no gold button below the instructions";
  EXPECT_GE(bottom - top, 30);
  EXPECT_LT(bottom, 600);
  EXPECT_EQ(Gold(*picture, 0, bottom + 1, 360, 640 - bottom - 1), 0);
}

TEST_F(FrontEndTest, WhatTheFrontEndNeedsIsCheckedBeforeTheRun) {
  TempFolder art;
  std::ofstream(art.Path() / "panel.svg") << "<svg";
  struct Case {
    std::vector<std::string> extra;
    std::vector<std::string> environment;
    std::string error;
  };
  // Each case breaks one thing the run needs: the font folder, an SVG cut short, the EGL vendor
  // file, the screenshot's folder.
  const Case cases[] = {
      {{"--headless", "--screenshot", File("a.png"), "--fonts", File("nofonts")},
       {},
       "font file " + File("nofonts") + "/DejaVuSans.ttf is missing"},
      {{"--headless", "--seconds", "0", "--assets", art.Path().string()},
       {},
       "art: " + (art.Path() / "panel.svg").string() + ": unreadable SVG"},
      {{"--headless", "--screenshot", File("b.png")},
       {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/vendor.json"},
       "no GL context"},
      {{"--headless", "--screenshot", File("missing/c.png")}, {}, "cannot write screenshot"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunProgram(Args(c.extra), std::chrono::seconds(30), c.environment);
    EXPECT_EQ(run.exitCode, 2) << c.error << "\n" << run.err;
    EXPECT_NE(run.err.find("touchline: " + c.error), std::string::npos) << run.err;
  }
  // None of the refused runs got as far as creating the preference file in the data folder.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "preferences.db"));
}

}  // namespace
}  // namespace touchline::testing
