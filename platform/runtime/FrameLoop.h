#pragma once

#include <chrono>
#include <functional>

namespace touchline::platform {

// What calls the module's frames: a host's own loop (a toolkit's frame callback, a game loop),
// or PacedFrameLoop. Run calls `frame` once a frame until it returns false; a loop driven by
// the host's events may return at once and keep calling from there.
class FrameLoop {
 public:
  virtual ~FrameLoop() = default;
  virtual void Run(const std::function<bool()>& frame) = 0;
};

// A loop of its own on this thread: a frame every period (60 a second by default), sleeping
// in between. A frame that runs late makes the next one start at once, without catching up.
class PacedFrameLoop final : public FrameLoop {
 public:
  static constexpr std::chrono::microseconds DefaultPeriod{16667};

  explicit PacedFrameLoop(std::chrono::microseconds period = DefaultPeriod) : period(period) {}
  void Run(const std::function<bool()>& frame) override;

 private:
  std::chrono::microseconds period;
};

}  // namespace touchline::platform
