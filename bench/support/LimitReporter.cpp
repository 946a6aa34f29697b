/*
 * Turns the runs that Google Benchmark reports into verdict lines. ReportRuns fills two maps,
 * keyed by function name and by "function/counter", then lets the console reporter print as usual.
 * The Print methods only read those maps, so they have to be called after the benchmarks have run.
 * A figure that was never recorded prints no line at all, neither met nor missed.
 */
#include "bench/support/LimitReporter.h"

#include <cstdio>

namespace touchline::bench {
namespace {

// The unrounded value is compared, so 1.004 against a goal of 1 prints as 1 but is MISSED.
void PrintVerdict(const std::string& what, double value, double goal) {
  std::printf("%s = %.3g (goal <= %g: %s)\n", what.c_str(), value, goal,
              value <= goal ? "met" : "MISSED");
}

}  // namespace

void LimitReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
      // The key leaves out arguments, so variants of one function share an entry and the last one
      // stored wins. With repetitions the median comes after the single runs and replaces them.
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
  // Both times must share a display unit, since the ratio is taken without conversion.
  if (a == seconds.end() || b == seconds.end() || b->second <= 0) return;
  PrintVerdict(std::string(ours) + " / " + limit, a->second / b->second, goal);
}

void LimitReporter::PrintMicroseconds(const char* benchmark, double goal) const {
  const auto found = seconds.find(benchmark);
  if (found == seconds.end()) return;
  // Adjusted times are in the benchmark's display unit; every benchmark here reports in ns.
  PrintVerdict(std::string(benchmark) + " us per frame", found->second / 1000, goal);
}

void LimitReporter::PrintCounter(const char* benchmark, const char* counter, double goal) const {
  // Tests the pointer, so a recorded counter of 0 still prints.
  if (const double* value = Counter(benchmark, counter)) {
    PrintVerdict(std::string(benchmark) + " " + counter, *value, goal);
  }
}

void LimitReporter::PrintCounterRatio(const char* ours, const char* oursCounter, const char* limit,
                                      const char* limitCounter, double goal) const {
  const double* a = Counter(ours, oursCounter);
  const double* b = Counter(limit, limitCounter);
  if (a == nullptr || b == nullptr || *b <= 0) return;
  PrintVerdict(std::string(ours) + " " + oursCounter + " / " + limit + " " + limitCounter, *a / *b,
               goal);
}

const double* LimitReporter::Counter(const char* benchmark, const char* counter) const {
  const auto found = counters.find(std::string(benchmark) + "/" + counter);
  return found == counters.end() ? nullptr : &found->second;
}

}  // namespace touchline::bench
