#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

#include "server/PictureCatalog.h"
#include "server/ScenarioGenerator.h"
#include "tests/server/ServerTestSupport.h"

extern char** environ;

namespace touchline::server::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Reads the child's stdout up to the first line break, giving up at the deadline.
std::string ReadFirstLine(int fd, Clock::time_point deadline) {
  std::string line;
  while (Clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    if (::read(fd, &c, 1) != 1 || c == '\n') break;
    line.push_back(c);
  }
  return line;
}

bool WaitForExit(pid_t pid, Clock::time_point deadline, int& status) {
  while (Clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    pollfd none{-1, 0, 0};
    ::poll(&none, 0, 10);
  }
  return false;
}

// The server program in a process of its own on a free port, with its first line of output read;
// killed at the end if it still runs.
class ServerProcess {
 public:
  ServerProcess(std::vector<std::string> options, const std::vector<std::string>& environment) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    options.insert(options.begin(), {TOUCHLINE_SERVER_BINARY, "--port", "0"});
    std::vector<char*> argv;
    for (std::string& option : options) argv.push_back(option.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (pid != 0) firstLine = ReadFirstLine(out[0], Clock::now() + std::chrono::seconds(20));
    ::close(out[0]);
  }
  ~ServerProcess() {
    if (pid == 0) return;
    int status = 0;
    ::kill(pid, SIGKILL);
    WaitForExit(pid, Clock::now() + std::chrono::seconds(20), status);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The root URL the program printed, or what it printed instead.
  const std::string& FirstLine() const { return firstLine; }
  bool Serving() const { return firstLine.starts_with("http://127.0.0.1:"); }
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", std::stoi(firstLine.substr(firstLine.rfind(':') + 1)));
    client.set_read_timeout(20);
    return client;
  }
  // Asks it to stop with SIGTERM; false when it did not end in time.
  bool Stop(int& status) {
    if (::kill(pid, SIGTERM) != 0) return false;
    const bool ended = WaitForExit(pid, Clock::now() + std::chrono::seconds(20), status);
    if (ended) pid = 0;
    return ended;
  }

 private:
  pid_t pid = 0;
  std::string firstLine;
};

std::vector<std::string> OurEnvironment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable)
    variables.emplace_back(*variable);
  return variables;
}

TEST(ProgramTest, PrintsRootUrlServesAndStopsOnSigterm) {
  TempFolder dir;
  ServerProcess program(
      {"--data-dir", (dir.Path() / "data").string(), "--seed", "7", "--request-deadline", "2.5"},
      OurEnvironment());
  ASSERT_TRUE(program.Serving()) << "first line: " << program.FirstLine();
  auto config = program.Client().Get("/files/config.json");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  EXPECT_NE(config->body.find(program.FirstLine() + "/game/argame2/marrowind/history"),
            std::string::npos);

  int status = 0;
  ASSERT_TRUE(program.Stop(status));
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "secrets.json"));
}

// Caches and tests hold pictures by their bytes: another run, with other font settings, a home
// folder of its own and another locale, must draw every one of them alike.
TEST(ProgramTest, EveryPictureIsTheSameBytesInAnotherRunWhateverItsFontSettings) {
  PictureCatalog here(GenerateScenario(7, ServerTest::Now).targets);
  TempFolder dir;
  std::vector<std::string> environment = OurEnvironment();
  std::erase_if(environment, [](const std::string& variable) {
    return variable.starts_with("HOME=") || variable.starts_with("FONTCONFIG") ||
           variable.starts_with("LC_") || variable.starts_with("LANG=");
  });
  for (const char* variable :
       {"FONTCONFIG_FILE=/nonexistent/fonts.conf", "LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"}) {
    environment.emplace_back(variable);
  }
  environment.push_back("HOME=" + dir.Path().string());
  ServerProcess there({"--data-dir", (dir.Path() / "data").string(), "--seed", "7"}, environment);
  ASSERT_TRUE(there.Serving()) << "first line: " << there.FirstLine();

  httplib::Client client = there.Client();
  const std::vector<std::string> paths = here.Paths();
  ASSERT_GT(paths.size(), 60u);
  for (const std::string& path : paths) {
    const auto drawn = here.Find(path);
    ASSERT_NE(drawn, nullptr) << path;
    const auto served = client.Get("/files/" + path);
    ASSERT_TRUE(served) << path;
    ASSERT_EQ(served->status, 200) << path;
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
