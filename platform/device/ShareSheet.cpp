/*
 * Turns a share request into a recorded or launched action and posts its result to the main loop.
 * The result starts as the one set for recording, and Reveal mode replaces it in each of its
 * branches. Both modes then deliver through the same guarded post.
 */
#include "platform/device/ShareSheet.h"

#include <filesystem>

#include "platform/runtime/Component.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

std::string_view ShareResultName(ShareResult result) {
  switch (result) {
    case ShareResult::Completed:
      return "Completed";
    case ShareResult::Dismissed:
      return "Dismissed";
    case ShareResult::Unknown:
      break;
  }
  return "Unknown";
}

void ShareSheet::Share(Runtime& runtime, Component& owner, Request request, Completion done) {
  // Recorded before the path is checked, so a rejected request is listed too.
  requests.push_back(request);
  ShareResult result = recordedResult;
  std::string target = recordedTarget;
  if (mode == Mode::Reveal) {
    const std::filesystem::path file(request.file);
    // An absolute folder can never be read as one of the launcher's options.
    if (!file.is_absolute() || !file.has_parent_path()) {
      runtime.GetLog().Error("[ShareSheet] not an absolute file path: " + request.file);
      result = ShareResult::Unknown;
      target.clear();
    } else if (launchers.Start(launcher, {file.parent_path().string()}, runtime.GetLog(),
                               "ShareSheet")) {
      // Completed here means only that the launcher started; its exit status is not looked at.
      result = ShareResult::Completed;
      target = launcher;
    } else {
      result = ShareResult::Unknown;
      target.clear();
    }
  }
  WeakRef<Component> guard = MakeWeak(owner);
  // The result and target are captured by value, so a later SetRecordedResult does not alter a
  // pending report.
  runtime.GetMainThread()->Post([guard, done = std::move(done), result, target] {
    if (const Component* alive = guard.Get();
        alive && !alive->IsDestroyed() && !alive->GetObject().IsDestroyed())
      done(result, target);
  });
}

}  // namespace touchline::platform
