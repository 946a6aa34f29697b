/*
 * Measures what a frame of the runtime costs when the components have next to nothing to do. Three
 * component types each hook one step (Update, LateUpdate, FixedUpdate), and the benchmark puts one
 * of each on every object, then advances a virtual clock by 1/60 s before each RunFrame.
 * Allocations are counted across the measured loop alone and divided by its iterations.
 */
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "platform/runtime/Runtime.h"

namespace {

using touchline::platform::Component;

// Components with the usual per-frame steps, doing nothing: the cost is the frame loop's own.
struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 1; }
};
struct Watcher : Component {
  int late = 0;
  void LateUpdate() override { ++late; }
};
struct Stepper : Component {
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

void BM_IdleFrame(benchmark::State& state) {
  touchline::platform::VirtualClock clock;
  touchline::platform::Runtime runtime(clock);
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto& object = runtime.CreateObject("object");
    object.AddComponent<Spinner>();
    object.AddComponent<Watcher>();
    object.AddComponent<Stepper>();
  }
  // Warm up: starts, first fixed steps, vectors at their steady sizes.
  for (int i = 0; i < 10; ++i) {
    clock.Advance(1.0 / 60.0);
    runtime.RunFrame();
  }
  const std::size_t before = touchline::bench::AllocationCount();
  for (auto _ : state) {
    clock.Advance(1.0 / 60.0);
    runtime.RunFrame();
  }
  const std::size_t allocations = touchline::bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
}
// Arg(0) is the loop with no objects, and Arg(1000) gives 1000 objects with 3000 components.
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
