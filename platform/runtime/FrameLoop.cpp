/*
 * Paces frames against steady_clock deadlines one period apart, so time spent inside a frame
 * shortens the sleep after it.
 */
#include "platform/runtime/FrameLoop.h"

#include <thread>

namespace touchline::platform {

void PacedFrameLoop::Run(const std::function<bool()>& frame) {
  auto next = std::chrono::steady_clock::now();
  while (frame()) {
    next += period;
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace touchline::platform
