/*
 * Runs a bare runtime with one empty scene, logging to standard error, until a quit is requested
 * or the given seconds are up; both endings return 0.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/runtime/Runtime.h"

namespace touchline::app {

namespace {
constexpr auto FramePeriod = std::chrono::microseconds(16667);
}

int RunHeadless(const RunOptions& options) {
  platform::SteadyClock clock;
  platform::Runtime runtime(clock);
  runtime.GetLog().AddSink([](platform::Log::Level level, std::string_view message) {
    std::cerr << platform::Log::LevelName(level) << ": " << message << '\n';
  });
  runtime.RegisterScene(0, "Launch", [](platform::Runtime&) {});
  runtime.LoadSceneNow(0);
  runtime.GetLog().Info("touchline started");

  // Paced like a display at 60 Hz so that a headless run costs little CPU.
  auto next = std::chrono::steady_clock::now();
  while (!runtime.QuitRequested() && clock.Seconds() < options.seconds) {
    runtime.RunFrame();
    // The deadline moves by a fixed step, not from the current time, so a slow frame is made up
    // for: after one of 20 ms the next sleep ends about 13.3 ms later.
    next += FramePeriod;
    std::this_thread::sleep_until(next);
  }
  runtime.GetLog().Info("touchline stopped after " + std::to_string(runtime.FrameCount()) +
                        " frames");
  return 0;
}

}  // namespace touchline::app
