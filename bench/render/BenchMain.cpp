// Runs the image and rendering benchmarks and prints each figure against its goal.

#include <benchmark/benchmark.h>

#include "bench/support/LimitReporter.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  touchline::bench::LimitReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTimeRatio("BM_DecodePng_Touchline", "BM_DecodePng_Libpng", 1);
  // Rendering is timed by the clock on the wall: the rasterizer works on threads of its own.
  reporter.PrintTimeRatio("BM_RenderFrame", "BM_RenderFloor", 2);
  reporter.PrintTimeRatio("BM_StillFrame", "BM_RenderFrame", 0.02);
  reporter.PrintCounter("BM_RenderFrame", "draw_calls", 20);
  reporter.PrintCounter("BM_RenderFrame", "allocs_per_frame", 0);
  reporter.PrintCounter("BM_StillFrame", "allocs_per_frame", 0);
  reporter.PrintCounter("BM_StillFrame", "frames_drawn", 0);
  benchmark::Shutdown();
  return 0;
}
