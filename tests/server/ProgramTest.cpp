/*
 * Runs the built server binary as a child process and checks what a whole program shows from
 * outside: its first output line, its exit code, its error text and the files it leaves. Two tests
 * spawn the child by hand, since each needs a pipe on a stream of its choosing; the picture test
 * goes through ServerProcess. The children that serve are given port 0, and the real port is
 * learnt from the URL they print.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

#include "server/PictureCatalog.h"
#include "server/ScenarioGenerator.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"

extern char** environ;

namespace touchline::server::testing {
namespace {

using Clock = ProcessClock;

TEST(ProgramTest, PrintsRootUrlServesAndStopsOnSigterm) {
  TempFolder dir;
  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the new program. The dup2 action below makes a copy on
  // stdout without that flag, so the child holds just that one write end and its exit ends the
  // stream.
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string dataDir = (dir.Path() / "data").string();
  std::vector<std::string> args{
      TOUCHLINE_SERVER_BINARY, "--port", "0", "--data-dir", dataDir, "--seed", "7",
      "--request-deadline",    "2.5"};
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, so `args` must not change between here and the
  // spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  // One deadline covers both the first line and the exit after SIGTERM, so a slow start leaves
  // less time for stopping.
  auto deadline = Clock::now() + std::chrono::seconds(20);
  std::string root = ReadFirstLine(out[0], deadline);
  ::close(out[0]);
  int status = 0;
  // FAIL returns from the test, so the child is killed and reaped first; otherwise it would
  // outlive the test.
  if (!root.starts_with("http://127.0.0.1:")) {
    ::kill(pid, SIGKILL);
    WaitForExit(pid, deadline, status);
    FAIL() << "first line: " << root;
  }
  int port = std::stoi(root.substr(root.rfind(':') + 1));
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(5);
  auto config = client.Get("/files/config.json");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  // The configuration must carry the root as printed, with the port really bound and not the 0
  // that was asked for.
  EXPECT_NE(config->body.find(root + "/game/argame2/marrowind/history"), std::string::npos);

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_TRUE(WaitForExit(pid, deadline, status));
  // Tells a normal exit from death by the signal: a program that did not handle SIGTERM would fail
  // here.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "secrets.json"));
}

// Caches and tests hold pictures by their bytes: another run, with other font settings, a home
// folder of its own and another locale, must draw every one of them alike.
TEST(ProgramTest, EveryPictureIsTheSameBytesInAnotherRunWhateverItsFontSettings) {
  // The seed matches the child's "--seed 7", so that both sides hold the same picture paths.
  PictureCatalog here(GenerateScenario(7, ServerTest::Now).targets);
  TempFolder dir;
  ServerProcess there({TOUCHLINE_SERVER_BINARY, "--port", "0", "--data-dir",
                       (dir.Path() / "data").string(), "--seed", "7"},
                      {"FONTCONFIG_FILE=/nonexistent/fonts.conf", "LC_ALL=de_DE.UTF-8",
                       "LANG=de_DE.UTF-8", "HOME=" + dir.Path().string()});
  ASSERT_TRUE(there.Serving());

  httplib::Client client("127.0.0.1", there.Port());
  client.set_read_timeout(20);
  const std::vector<std::string> paths = here.Paths();
  // Without a lower bound, an empty catalog would skip the loop and pass.
  ASSERT_GT(paths.size(), 60u);
  for (const std::string& path : paths) {
    const auto drawn = here.Find(path);
    ASSERT_NE(drawn, nullptr) << path;
    const auto served = client.Get("/files/" + path);
    ASSERT_TRUE(served) << path;
    ASSERT_EQ(served->status, 200) << path;
    // Compared inside EXPECT_TRUE so that a failure prints the path and not the bytes of two
    // pictures.
    EXPECT_TRUE(served->body ==
                std::string_view(reinterpret_cast<const char*>(drawn->data()), drawn->size()))
        << path << " differs";
  }
}

TEST(ProgramTest, RefusesUnknownOptionsInTheProgramsWording) {
  std::vector<std::string> args{TOUCHLINE_SERVER_BINARY, "--bogus", "1"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int err[2];
  ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Here the pipe takes stderr, where the refusal is written; stdout stays the test's own.
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(err[1]);
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  const std::string line = ReadFirstLine(err[0], deadline);
  ::close(err[0]);
  int status = 0;
  ASSERT_TRUE(WaitForExit(pid, deadline, status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(
      line,
      "touchline-server: unknown option '--bogus' (touchline-server --help lists the options)");
}

}  // namespace
}  // namespace touchline::server::testing
