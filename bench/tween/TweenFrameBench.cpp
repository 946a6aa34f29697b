// Time of one frame with 50 running tweens of the kinds the experiences use (fades, rotations
// about z, moves, scales), beside the same frame with no tweens, and the allocations per frame.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/AllocationCounter.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"

namespace {

using touchline::platform::Runtime;
using touchline::platform::VirtualClock;

// Far longer than the frames' 1/60 steps, so that tweens keep running throughout the measurement
// and every frame carries the full load.
constexpr float Forever = 1e9f;

void StartTweens(Runtime& runtime, int count, float& sink) {
  auto& tweens = runtime.GetSystem<touchline::platform::TweenSystem>();
  for (int i = 0; i < count; ++i) {
    auto& object = runtime.CreateObject("tweened");
    auto& transform = object.GetTransform();
    // The five kinds take turns, so 50 tweens make ten of each, every one on its own object.
    switch (i % 5) {
      case 0:
        // The callback writes through a reference, so sink has to outlive every frame that runs
        // the tween.
        tweens.Value(
            0, 1, Forever, [&sink](float v) { sink = v; }, object);
        break;
      case 1:
        touchline::platform::RotateZTo(transform, 350, Forever);
        break;
      case 2:
        touchline::platform::RotateZBy(transform, 720, Forever);
        break;
      case 3:
        touchline::platform::MoveLocal(transform, touchline::platform::Axis::Y, 100, Forever);
        break;
      default:
        touchline::platform::ScaleTo(transform, 2, Forever);
        break;
    }
  }
}

void RunFrames(benchmark::State& state, int tweenCount) {
  VirtualClock clock;
  Runtime runtime(clock);
  float sink = 0;
  StartTweens(runtime, tweenCount, sink);
  // Warm up: first frames grow the runtime's own buffers.
  for (int i = 0; i < 3; ++i) {
    clock.Advance(1.0 / 60);
    runtime.RunFrame();
  }
  // Taken after the warm-up, so that creating objects and tweens and growing buffers are not
  // counted.
  const std::size_t before = touchline::bench::AllocationCount();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    clock.Advance(1.0 / 60);
    runtime.RunFrame();
    ++frames;
  }
  // Keeps the compiler from discarding the values the tweens write to sink.
  benchmark::DoNotOptimize(sink);
  state.counters["allocs_per_step"] =
      static_cast<double>(touchline::bench::AllocationCount() - before) /
      static_cast<double>(frames ? frames : 1);
  // Shows how many tweens are still running after the last frame, a check that the load held.
  state.counters["running"] =
      static_cast<double>(runtime.GetSystem<touchline::platform::TweenSystem>().RunningCount());
}

void BM_TweenFrame(benchmark::State& state) {
  RunFrames(state, 50);
}
void BM_EmptyFrame(benchmark::State& state) {
  // With a count of 0 StartTweens still fetches the TweenSystem but creates nothing, so the gap to
  // BM_TweenFrame is the cost of the tweens and their objects.
  RunFrames(state, 0);
}

}  // namespace

BENCHMARK(BM_TweenFrame);
BENCHMARK(BM_EmptyFrame);
BENCHMARK_MAIN();
