#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace touchline::testing {

struct Outcome {
  // Stays -1 when the pipes could not be made and nothing ran.
  int exitCode = -1;
  std::string out, err;
};

// A command line (the program first) running beside the test, both outputs read as they come;
// `environment` holds NAME=VALUE entries added to the command's environment. With
// `fileSizeLimit`, no file the command writes may grow beyond that many bytes: a write past it
// fails as on a full disk. A run still going when the object goes is killed.
class RunningProgram {
 public:
  explicit RunningProgram(std::vector<std::string> args,
                          const std::vector<std::string>& environment = {},
                          std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid = fork();
    if (pid < 0) {
      for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
      return;
    }
    if (pid == 0) {
      // Runs are headless wherever the tests run, unless a test brings a display of its own.
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      if (fileSizeLimit) {
        // The write fails with EFBIG instead of the signal ending the process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*fileSizeLimit, *fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      }
      dup2(outPipe[1], STDOUT_FILENO);
      dup2(errPipe[1], STDERR_FILENO);
      close(outPipe[0]);
      close(errPipe[0]);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    fds[0] = {outPipe[0], POLLIN, 0};
    fds[1] = {errPipe[0], POLLIN, 0};
    open = 2;
  }
  ~RunningProgram() {
    if (pid > 0) Finish(std::chrono::seconds(0));
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Reads until stderr holds `text` (true), or until `bound` has passed or both outputs have
  // closed (false).
  bool AwaitErr(std::string_view text, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (outcome.err.find(text) == std::string::npos) {
      if (open == 0 || std::chrono::steady_clock::now() >= deadline) return false;
      ReadSome();
    }
    return true;
  }
  // Reads both outputs to their end, killing the program once `bound` has passed, and gives
  // what it wrote and its exit code.
  Outcome Finish(std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) ReadSome();
    if (open > 0) kill(pid, SIGKILL);
    for (auto& fd : fds) {
      if (fd.fd >= 0) close(fd.fd);
      fd.fd = -1;
    }
    open = 0;
    if (pid > 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid = -1;
    }
    return outcome;
  }

 private:
  void ReadSome() {
    if (poll(fds, 2, 100) <= 0) return;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? outcome.out : outcome.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
  }

  pid_t pid = -1;
  pollfd fds[2] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}};
  int open = 0;
  Outcome outcome;
};

// Runs the command line `args` (the program first), reading both outputs, killed after
// `bound`; `environment` and `fileSizeLimit` as for RunningProgram.
inline Outcome RunCommandLine(std::vector<std::string> args,
                              std::chrono::seconds bound = std::chrono::seconds(30),
                              const std::vector<std::string>& environment = {},
                              std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  return RunningProgram(std::move(args), environment, fileSizeLimit).Finish(bound);
}

// Runs the touchline program with `args`.
inline Outcome RunProgram(const std::vector<std::string>& args,
                          std::chrono::seconds bound = std::chrono::seconds(30),
                          const std::vector<std::string>& environment = {},
                          std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  std::vector<std::string> line{TOUCHLINE_PROGRAM};
  line.insert(line.end(), args.begin(), args.end());
  return RunCommandLine(line, bound, environment, fileSizeLimit);
}

// Empty lines are dropped, so the size counts lines with text.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace touchline::testing
