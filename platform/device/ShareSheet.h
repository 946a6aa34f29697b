#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/ProgramLauncher.h"

namespace touchline::platform {

class Component;
class Runtime;

enum class ShareResult { Unknown, Completed, Dismissed };
std::string_view ShareResultName(ShareResult result);

// The device's share sheet for one file with a subject and a text. On the desktop it reveals
// the file in the file manager (the launcher opens the file's folder) and reports Completed;
// other runs (headless, tests) record the request and report the result a test chose. One per
// run, in the runtime's process context.
class ShareSheet {
 public:
  enum class Mode { Record, Reveal };

  struct Request {
    std::string file;
    std::string subject;
    std::string text;
  };
  // How the sheet ended and the app the user chose; on the main loop, never before Share
  // returns, and not once `owner` is gone.
  using Completion = std::function<void(ShareResult result, const std::string& target)>;

  Mode GetMode() const { return mode; }
  void SetMode(Mode value) { mode = value; }
  // The program given the file's folder as its only argument; found on the PATH.
  void SetLauncher(std::string program) { launcher = std::move(program); }
  void SetRecordedResult(ShareResult result, std::string target) {
    recordedResult = result;
    recordedTarget = std::move(target);
  }

  // A file that is not an absolute path is shared with nothing and reports Unknown.
  void Share(Runtime& runtime, Component& owner, Request request, Completion done);

  // Every request this run, in order.
  const std::vector<Request>& Requests() const { return requests; }
  // Waits until every launcher started so far has ended (tests).
  void WaitForLaunchers() { launchers.WaitForAll(); }

 private:
  Mode mode = Mode::Record;
  std::string launcher = "xdg-open";
  ShareResult recordedResult = ShareResult::Completed;
  std::string recordedTarget = "recorded";
  std::vector<Request> requests;
  ProgramLauncher launchers;
};

}  // namespace touchline::platform
