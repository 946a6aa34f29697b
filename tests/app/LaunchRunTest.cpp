#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/ProgramRunner.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

// The host's own process writes scene_id while the first scene waits on "Loading..." for an id
// it has no route for: the module sees the write and opens that experience.
TEST(LaunchRunTest, AnIdTheHostWritesFromAnotherProcessRescuesTheLoadingScreen) {
  TempFolder folder;
  const std::string data = (folder.Path() / "data").string();
  const std::string script = (folder.Path() / "rescue.txt").string();
  std::ofstream(script) << "await 60 no route for scene_id 42\n"
                           "# the host writes here\n"
                           "await 60 scene 'FacePaintLoader' (1) opened\n"
                           "key escape\n"
                           "wait 0.5\n";
  RunningProgram run({TOUCHLINE_PROGRAM, "run", "--scene-id", "42", "--headless", "--data-dir",
                      data, "--script", script, "--seconds", "150"});
  ASSERT_TRUE(run.AwaitErr("no route for scene_id 42", std::chrono::seconds(60)))
      << run.Finish(std::chrono::seconds(0)).err;
  const Outcome host = RunProgram({"prefs", "--data-dir", data, "set", "scene_id", "4", "--int"});
  ASSERT_EQ(host.exitCode, 0) << host.err;
  const Outcome end = run.Finish(std::chrono::seconds(120));
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_NE(end.err.find("scene 'FacePaintLoader' (1) opened"), std::string::npos) << end.err;
  std::size_t warnings = 0;
  for (const std::string& line : Lines(end.err)) {
    warnings +=
        line.find("[SceneDispatcher] no route for scene_id 42 (routes: ") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1u);
}

}  // namespace
}  // namespace touchline::testing
