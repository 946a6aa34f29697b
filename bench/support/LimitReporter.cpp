#include "bench/support/LimitReporter.h"

#include <cstdio>

namespace touchline::bench {

void LimitReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
      seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
      for (const auto& [name, counter] : run.counters) {
        counters[run.run_name.function_name + "/" + name] = counter.value;
      }
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

void LimitReporter::PrintTimeRatio(const char* ours, const char* limit, double goal) const {
  const auto a = seconds.find(ours);
  const auto b = seconds.find(limit);
  if (a == seconds.end() || b == seconds.end() || b->second <= 0) return;
  const double ratio = a->second / b->second;
  std::printf("%s / %s = %.2f (goal <= %.1f: %s)\n", ours, limit, ratio, goal,
              ratio <= goal ? "met" : "MISSED");
}

void LimitReporter::PrintMicroseconds(const char* benchmark, double goal) const {
  const auto found = seconds.find(benchmark);
  if (found == seconds.end()) return;
  // Adjusted times are in the benchmark's display unit; every benchmark here reports in ns.
  const double micros = found->second / 1000;
  std::printf("%s = %.2f us per frame (goal <= %.1f: %s)\n", benchmark, micros, goal,
              micros <= goal ? "met" : "MISSED");
}

void LimitReporter::PrintCounter(const char* benchmark, const char* counter, double goal) const {
  const auto found = counters.find(std::string(benchmark) + "/" + counter);
  if (found == counters.end()) return;
  std::printf("%s %s = %.2f (goal <= %.1f: %s)\n", benchmark, counter, found->second, goal,
              found->second <= goal ? "met" : "MISSED");
}

}  // namespace touchline::bench
