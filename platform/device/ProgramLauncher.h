#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace touchline::platform {

class Log;

// Starts desktop helper programs (the browser launcher, the file manager) with an argument
// vector, never through a shell, and collects them once they end. The run does not wait for
// them.
class ProgramLauncher {
 public:
  ProgramLauncher() = default;
  // Launchers still running are left to the system; only finished ones are collected here.
  ~ProgramLauncher();
  ProgramLauncher(const ProgramLauncher&) = delete;
  ProgramLauncher& operator=(const ProgramLauncher&) = delete;

  // Runs `program` (found on the PATH) with `arguments`, its input from /dev/null. False, with
  // the reason in `log`, when it could not be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments, Log& log,
             std::string_view who);
  // Waits until every program started so far has ended (tests).
  void WaitForAll();

 private:
  // Collects programs that have ended, without waiting.
  void Reap();

  std::vector<pid_t> running;
};

}  // namespace touchline::platform
