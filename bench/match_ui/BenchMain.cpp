// Runs the voting-screen benchmarks and prints each figure against its goal.

#include <benchmark/benchmark.h>

#include "bench/support/LimitReporter.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  touchline::bench::LimitReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintMicroseconds("BM_LiveVotingFrame", 20);
  reporter.PrintCounter("BM_LiveVotingFrame", "allocs_per_frame", 0);
  reporter.PrintCounter("BM_WheelSpinFrame", "allocs_per_frame", 0);
  benchmark::Shutdown();
  return 0;
}
