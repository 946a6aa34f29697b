#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace touchline::bench {

// Prints as usual and keeps each benchmark's time per iteration and counters, for the
// comparisons with goals that a benchmark binary prints at the end.
class LimitReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // ours / limit in time per iteration against `goal`.
  void PrintTimeRatio(const char* ours, const char* limit, double goal) const;
  // A benchmark's time per iteration in microseconds against `goal`.
  void PrintMicroseconds(const char* benchmark, double goal) const;
  void PrintCounter(const char* benchmark, const char* counter, double goal) const;

 private:
  std::map<std::string, double> seconds;
  std::map<std::string, double> counters;
};

}  // namespace touchline::bench
