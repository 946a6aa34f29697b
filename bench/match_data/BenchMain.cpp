// Runs the match-data benchmarks and prints each figure against its limit.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Prints as usual and keeps each benchmark's time per iteration and counters for the
// comparisons printed at the end.
class LimitReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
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

  void PrintTimeRatio(const char* ours, const char* limit, double goal) const {
    const auto a = seconds.find(ours);
    const auto b = seconds.find(limit);
    if (a == seconds.end() || b == seconds.end() || b->second <= 0) return;
    const double ratio = a->second / b->second;
    std::printf("%s / %s = %.2f (goal <= %.1f: %s)\n", ours, limit, ratio, goal,
                ratio <= goal ? "met" : "MISSED");
  }

  void PrintCounter(const char* benchmark, const char* counter, double goal) const {
    const auto found = counters.find(std::string(benchmark) + "/" + counter);
    if (found == counters.end()) return;
    std::printf("%s %s = %.2f (goal <= %.1f: %s)\n", benchmark, counter, found->second, goal,
                found->second <= goal ? "met" : "MISSED");
  }

 private:
  std::map<std::string, double> seconds;
  std::map<std::string, double> counters;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  LimitReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTimeRatio("BM_FeedArrival", "BM_FeedMapOnly", 1.5);
  reporter.PrintCounter("BM_StartupImages", "round_trips", 4.0);
  benchmark::Shutdown();
  return 0;
}
