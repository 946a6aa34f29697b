#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace touchline::bench {

// Prints as usual and keeps each benchmark's time per iteration and counters, so that a
// benchmark's main can print each figure against its peer or limit at the end of the run.
class LimitReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // ours's time over limit's time.
  void PrintTimeRatio(const char* ours, const char* limit, double goal) const;
  // A benchmark's time per iteration in microseconds against `goal`.
  void PrintMicroseconds(const char* benchmark, double goal) const;
  // A counter of one benchmark against a fixed limit.
  void PrintCounter(const char* benchmark, const char* counter, double goal) const;
  // A counter of one benchmark over a counter of another (or of the same one).
  void PrintCounterRatio(const char* ours, const char* oursCounter, const char* limit,
                         const char* limitCounter, double goal) const;

 private:
  const double* Counter(const char* benchmark, const char* counter) const;

  std::map<std::string, double> seconds;
  std::map<std::string, double> counters;
};

}  // namespace touchline::bench
