// Runs the match-data benchmarks and prints each figure against its limit.

#include <benchmark/benchmark.h>

#include "bench/support/LimitReporter.h"

// Initialize takes out the flags the benchmark library knows, and one left over ends the program
// with 1. The ratios and counters are printed after the run, since they look up by name the
// figures the reporter gathered during it.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  touchline::bench::LimitReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTimeRatio("BM_FeedArrival", "BM_FeedMapOnly", 1.5);
  reporter.PrintTimeRatio("BM_FeedRefreshNotModified", "BM_FeedFirstArrival", 0.01);
  reporter.PrintCounter("BM_FeedRefreshNotModified", "allocs_per_refresh", 0);
  reporter.PrintTimeRatio("BM_FeedRefreshChanged", "BM_FeedFirstArrival", 1.1);
  reporter.PrintCounter("BM_StartupImages", "round_trips", 4.0);
  benchmark::Shutdown();
  return 0;
}
