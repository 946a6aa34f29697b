/*
 * Spawns child processes directly from an argument vector and keeps their pids until waitpid has
 * collected them. Start sweeps out ended children before it adds a new one, which keeps finished
 * processes from piling up without a signal handler. The destructor sweeps once more without
 * blocking, while WaitForAll blocks on each child in turn.
 */
#include "platform/device/ProgramLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/runtime/Log.h"

extern char** environ;

namespace touchline::platform {

ProgramLauncher::~ProgramLauncher() {
  Reap();
}

bool ProgramLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                            Log& log, std::string_view who) {
  Reap();
  // Every argument is one entry of the vector: nothing in it is ever read by a shell.
  std::vector<std::string> owned;
  owned.reserve(arguments.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(owned.size() + 1);
  // These pointers lead into the strings of `owned`, so it must be complete before this loop and
  // outlive the spawn.
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  // The error number is returned, not left in errno.
  const int failure =
      posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) {
    log.Error("[" + std::string(who) + "] cannot start " + program + ": " + std::strerror(failure));
    return false;
  }
  running.push_back(child);
  return true;
}

void ProgramLauncher::Reap() {
  std::erase_if(running, [](pid_t child) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    // Zero means still running and keeps the pid; ECHILD means there is no such child left to wait
    // for.
    return done == child || (done < 0 && errno == ECHILD);
  });
}

void ProgramLauncher::WaitForAll() {
  for (pid_t child : running) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  running.clear();
}

}  // namespace touchline::platform
