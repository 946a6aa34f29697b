#pragma once

#include <memory>
#include <string>

#include "platform/bundles/AssetBundle.h"
#include "platform/runtime/Task.h"

namespace touchline::platform {

// One request to the bundle manager (a manifest or a bundle), filled in when it ends. A frame
// task waits for it with `co_await WaitFor(request)`.
struct BundleRequest {
  bool done = false;
  std::string error;  // empty on success
  std::shared_ptr<AssetBundle> bundle;
  bool fromCache = false;

  bool Succeeded() const { return done && error.empty(); }
};

// Resumes the awaiting task once `request` has ended (at the earliest in the next frame).
inline ConditionAwaiter WaitFor(std::shared_ptr<const BundleRequest> request) {
  return WaitUntil([request = std::move(request)] { return request->done; });
}

}  // namespace touchline::platform
