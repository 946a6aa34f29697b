/*
 * Starts a server program as a child, learns its port from the first line it prints and ends it by
 * signal. The constructor returns once that line has come, the output has ended or the wait has
 * run out. A positive `pid` means there is a child to stop, and a positive `port` that it has
 * announced its URL.
 */
#include "tests/server/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

extern char** environ;

namespace touchline::server::testing {

constexpr auto StartBound = std::chrono::seconds(30);

// Reads one byte at a time so that nothing after the line break is consumed. When the output ends
// or time runs out, it returns what has come so far, perhaps nothing.
std::string ReadFirstLine(int fd, ProcessClock::time_point deadline) {
  std::string line;
  while (ProcessClock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    // The short poll keeps the read from blocking, so the deadline is looked at about every 100
    // ms.
    if (::poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    if (::read(fd, &c, 1) != 1 || c == '\n') break;
    line.push_back(c);
  }
  return line;
}

bool WaitForExit(pid_t pid, ProcessClock::time_point deadline, int& status) {
  while (ProcessClock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    // A poll on no descriptors serves as a sleep of 10 ms between checks.
    pollfd none{-1, 0, 0};
    ::poll(&none, 0, 10);
  }
  return false;
}

ServerProcess::ServerProcess(std::vector<std::string> arguments,
                             std::vector<std::string> environment, const std::string& logFile) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The variables given take the place of this process's of the same name.
  const auto given = [&environment](std::string_view variable) {
    // The name keeps its "=", so a given "LANG=de_DE.UTF-8" replaces LANG but leaves LANGUAGE
    // alone.
    const std::string_view name = variable.substr(0, variable.find('=') + 1);
    return std::any_of(environment.begin(), environment.end(),
                       [name](const std::string& each) { return each.starts_with(name); });
  };
  std::vector<char*> envp;
  for (char** each = environ; *each != nullptr; ++each) {
    if (!given(*each)) envp.push_back(*each);
  }
  for (std::string& each : environment) envp.push_back(each.data());
  envp.push_back(nullptr);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    pid = -1;
    ::close(out[0]);
    return;
  }
  root = ReadFirstLine(out[0], ProcessClock::now() + StartBound);
  ::close(out[0]);
  // Any other first line leaves the port at 0, so Serving() is false while `pid` still lets the
  // destructor end the child.
  if (root.starts_with("http://127.0.0.1:")) port = std::stoi(root.substr(root.rfind(':') + 1));
}

ServerProcess::~ServerProcess() {
  if (pid > 0) Stop(SIGKILL);
}

int ServerProcess::Stop(int signal) {
  int status = 0;
  // With no child to stop the result is 0, the same as for a normal exit with code 0.
  if (pid <= 0) return status;
  ::kill(pid, signal);
  // Fills in the raw wait status, to be read with WIFEXITED and its kin and not as an exit code.
  WaitForExit(pid, ProcessClock::now() + StartBound, status);
  pid = -1;
  // Cleared after the wait, so other threads can still read the old port while the child is
  // stopping.
  port = 0;
  return status;
}

}  // namespace touchline::server::testing
