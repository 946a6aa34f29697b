#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/runtime/Runtime.h"

namespace touchline::testing {

// A runtime on a virtual clock. Tick() runs one frame; RunUntil() runs frames (each advancing
// the virtual clock by `step`) until a condition holds or a real-time bound passes, for waits on
// real I/O.
class RuntimeFixture : public ::testing::Test {
 protected:
  platform::VirtualClock clock;
  platform::Runtime runtime{clock};
  platform::LogCapture logged{runtime.GetLog()};

  // Components may point into members of the derived fixture: end them while those live.
  void TearDown() override { runtime.Shutdown(); }

  void Tick(double seconds = 1.0 / 60.0) {
    clock.Advance(seconds);
    runtime.RunFrame();
  }
  void RunFor(double seconds, double step = 1.0 / 60.0) {
    const std::uint64_t frames = static_cast<std::uint64_t>(seconds / step + 0.5);
    for (std::uint64_t i = 0; i < frames; ++i) Tick(step);
  }
  bool RunUntil(const std::function<bool()>& condition,
                std::chrono::milliseconds bound = std::chrono::seconds(10),
                double step = 1.0 / 60.0) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Tick(step);
    }
    return true;
  }
  platform::Object& Make(std::string name, platform::Object* parent = nullptr) {
    return runtime.CreateObject(std::move(name), parent);
  }
};

}  // namespace touchline::testing
