#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace touchline::platform {

// Source of frame time. The runtime asks it for the current time once per frame; the step is
// the difference to the previous reading.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double Seconds() const = 0;
};

// Frame time that only moves when a test (or the headless runner) advances it.
class VirtualClock final : public FrameClock {
 public:
  double Seconds() const override { return now; }
  void Advance(double seconds) { now += seconds; }

 private:
  double now = 0;
};

class SteadyClock final : public FrameClock {
 public:
  double Seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
  }

 private:
  std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};

// Calendar time: the system clock unless a test fixes "now". Readable from any thread.
class WallClock {
 public:
  // Seconds since 1970-01-01T00:00:00 UTC, with fractions.
  double UnixSeconds() const {
    if (fixed.load()) return fixedSeconds.load();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  // The local calendar date and time of UnixSeconds().
  std::tm LocalTime() const {
    std::time_t seconds = static_cast<std::time_t>(UnixSeconds());
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
  }
  void SetFixed(double unixSeconds) {
    fixedSeconds = unixSeconds;
    fixed = true;
  }
  void AdvanceFixed(double seconds) { fixedSeconds = fixedSeconds.load() + seconds; }
  void UseSystemTime() { fixed = false; }

 private:
  std::atomic<bool> fixed{false};
  std::atomic<double> fixedSeconds{0};
};

}  // namespace touchline::platform
