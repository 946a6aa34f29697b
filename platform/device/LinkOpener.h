#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device/ProgramLauncher.h"

namespace touchline::platform {

class Log;
class Runtime;

enum class OpenUrlResult {
  Launched,  // handed to the browser launcher
  Recorded,  // kept in the run's list only (headless runs, tests)
  Refused,   // not an http or https link
  Failed,    // the launcher could not be started
};

// Takes links out of the module: in a window run to the desktop's browser through a launcher
// program started with an argument vector (never a shell), elsewhere only into a list that the
// run's dump shows. One per run, in the runtime's process context.
class LinkOpener {
 public:
  enum class Mode { Record, Launch };

  LinkOpener() = default;
  LinkOpener(const LinkOpener&) = delete;
  LinkOpener& operator=(const LinkOpener&) = delete;

  Mode GetMode() const { return mode; }
  void SetMode(Mode value) { mode = value; }
  // The program a link is given to as its only argument; found on the PATH.
  void SetLauncher(std::string program) { launcher = std::move(program); }

  OpenUrlResult Open(std::string_view url, Log& log);
  // Every link handed over this run, launched or recorded, in order.
  const std::vector<std::string>& Opened() const { return opened; }
  // Waits until every launcher started so far has ended (tests).
  void WaitForLaunchers();

 private:
  Mode mode = Mode::Record;
  std::string launcher = "xdg-open";
  std::vector<std::string> opened;
  ProgramLauncher launchers;
};

// An absolute http or https link with a host, and no blank or control character in it.
bool IsOpenableUrl(std::string_view url);

// Opens `url` outside the module, in the device's browser, through the run's LinkOpener.
OpenUrlResult OpenUrl(Runtime& runtime, std::string_view url);

}  // namespace touchline::platform
