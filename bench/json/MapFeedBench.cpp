// Maps a targets feed of about 1 MB into the module's own records with our mapper and with the
// usual nlohmann::json hand mapping, and parses it with simdjson alone, the limit for any
// mapper.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include <simdjson.h>

#include "bench/support/TargetsFeed.h"
#include "module/match/data/TargetsDataModel.h"
#include "platform/json/JsonParser.h"

namespace {

using touchline::metaData;
using touchline::TargetsDataModel;

const std::string& Feed() {
  static const std::string feed = touchline::bench::MakeTargetsFeed();
  return feed;
}

// Each mapping replaces the one before, as a feed arriving at the dispatcher replaces the last:
// the old records go only once the new ones exist.
void BM_MapFeed_Touchline(benchmark::State& state) {
  const std::string& feed = Feed();
  touchline::platform::JsonParser parser;
  TargetsDataModel current;
  for (auto _ : state) {
    auto result = parser.Parse<TargetsDataModel>(feed);
    if (result.Value.targets.size() != 200) state.SkipWithError("feed not mapped");
    current = std::move(result.Value);
    benchmark::DoNotOptimize(current);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_MapFeed_Touchline);

// The hand mapping an nlohmann::json user writes for the same rule: missing or wrong-typed
// values keep the default, no exceptions.
template <class T>
void Get(const nlohmann::json& object, const char* key, T& out) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, std::string> ||
                std::is_same_v<T, touchline::platform::SharedString>) {
    if (it->is_string()) out = it->template get_ref<const std::string&>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) out = it->template get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    if (it->is_number_integer()) out = it->template get<int>();
  } else {
    if (it->is_number()) out = it->template get<T>();
  }
}

metaData ToMetaData(const nlohmann::json& j) {
  metaData m;
  if (!j.is_object()) return m;
  Get(j, "playerName", m.playerName);
  Get(j, "playerId", m.playerId);
  Get(j, "playerNumber", m.playerNumber);
  Get(j, "playerImage", m.playerImage);
  Get(j, "playerPosition", m.playerPosition);
  Get(j, "playerEnabled", m.playerEnabled);
  Get(j, "correct", m.correct);
  return m;
}

TargetsDataModel ToModel(const nlohmann::json& root) {
  TargetsDataModel model;
  const auto targets = root.find("targets");
  if (targets == root.end() || !targets->is_array()) return model;
  model.targets.reserve(targets->size());
  for (const auto& t : *targets) {
    if (!t.is_object()) continue;
    touchline::targets& target = model.targets.emplace_back();
    Get(t, "targetName", target.targetName);
    Get(t, "startTime", target.startTime);
    Get(t, "endTime", target.endTime);
    if (const auto responses = t.find("responses"); responses != t.end() && responses->is_array()) {
      target.responses.reserve(responses->size());
      for (const auto& r : *responses) {
        if (!r.is_object()) continue;
        touchline::responses& response = target.responses.emplace_back();
        Get(r, "response", response.response);
        Get(r, "votes", response.votes);
        if (const auto meta = r.find("metaData"); meta != r.end()) {
          response.metaData = ToMetaData(*meta);
        }
      }
    }
    if (const auto meta = t.find("metaData"); meta != t.end() && meta->is_object()) {
      Get(*meta, "homeTeam", target.metaData.homeTeam);
      Get(*meta, "awayTeam", target.metaData.awayTeam);
      Get(*meta, "gameId", target.metaData.gameId);
      Get(*meta, "correct", target.metaData.correct);
      Get(*meta, "title", target.metaData.title);
    }
  }
  return model;
}

void BM_MapFeed_Nlohmann(benchmark::State& state) {
  const std::string& feed = Feed();
  TargetsDataModel current;
  for (auto _ : state) {
    const nlohmann::json root = nlohmann::json::parse(feed, nullptr, false);
    if (root.is_discarded()) state.SkipWithError("feed not parsed");
    TargetsDataModel model = ToModel(root);
    if (model.targets.size() != 200) state.SkipWithError("feed not mapped");
    current = std::move(model);
    benchmark::DoNotOptimize(current);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_MapFeed_Nlohmann);

// The same parser call our mapper makes (the text is copied into simdjson's padded buffer),
// without the walk that fills records.
void BM_ParseFeed_Simdjson(benchmark::State& state) {
  const std::string& feed = Feed();
  simdjson::dom::parser parser(touchline::platform::JsonParser::DefaultMaxBytes);
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(feed.data(), feed.size()).get(root) != simdjson::SUCCESS) {
      state.SkipWithError("feed not parsed");
    }
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_ParseFeed_Simdjson);

// Prints as usual and keeps each benchmark's throughput for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto bytes = run.counters.find("bytes_per_second");
      if (run.error_occurred || bytes == run.counters.end()) continue;
      // With repetitions the median stands for the benchmark; without, its only run does.
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
        throughput[run.run_name.function_name] = bytes->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio(const char* ours, const char* peer, double goal) const {
    const auto a = throughput.find(ours);
    const auto b = throughput.find(peer);
    if (a == throughput.end() || b == throughput.end() || b->second <= 0) return;
    const double ratio = a->second / b->second;
    std::printf("%s / %s = %.2f (goal >= %.1f: %s)\n", ours, peer, ratio, goal,
                ratio >= goal ? "met" : "MISSED");
  }

 private:
  std::map<std::string, double> throughput;
};

}  // namespace

// By default each benchmark runs five times, interleaved with the others, and the ratios come
// from the medians, so that a busy machine slows all three alike; flags given override this.
int main(int argc, char** argv) {
  std::vector<char*> args{argv[0]};
  char repetitions[] = "--benchmark_repetitions=5";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.end(), {repetitions, interleave, aggregates});
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  std::printf("feed: %zu bytes, simdjson kernel: %s\n", Feed().size(),
              simdjson::get_active_implementation()->name().c_str());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_MapFeed_Touchline", "BM_MapFeed_Nlohmann", 10.0);
  reporter.PrintRatio("BM_MapFeed_Touchline", "BM_ParseFeed_Simdjson", 0.6);
  benchmark::Shutdown();
  return 0;
}
