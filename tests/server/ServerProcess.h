#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace touchline::server::testing {

using ProcessClock = std::chrono::steady_clock;

// Reads `fd` up to the first line break, giving up at the deadline.
std::string ReadFirstLine(int fd, ProcessClock::time_point deadline);
// Waits for the child to end, at most until the deadline.
bool WaitForExit(pid_t pid, ProcessClock::time_point deadline, int& status);

// A touchline-server program of its own, started with `arguments` (and `environment` added to
// this process's, in place of its variables of the same names), serving once it has printed its
// root URL. Its log goes to `logFile` (or
// nowhere). Killed when it goes.
class ServerProcess {
 public:
  ServerProcess(std::vector<std::string> arguments, std::vector<std::string> environment = {},
                const std::string& logFile = "/dev/null");
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Serving() const { return port > 0; }
  int Port() const { return port; }
  const std::string& RootUrl() const { return root; }
  // Sends the signal and waits for the end; the exit status.
  int Stop(int signal);

 private:
  pid_t pid = -1;
  // Read by other threads while one stops it.
  std::atomic<int> port{0};
  std::string root;
};

}  // namespace touchline::server::testing
