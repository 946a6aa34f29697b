// A targets feed's arrival at the dispatcher, from body text to TargetDataModelReceived, for
// a 200-target x 30-response feed whose images are all in the lookup already; beside it the
// bare mapping of the same body, the limit an arrival can approach.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "module/common/Settings.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/TargetsDataModel.h"
#include "platform/json/JsonParser.h"
#include "platform/runtime/Runtime.h"

namespace {

using touchline::DataDispatcher;
using touchline::TargetsDataModel;

constexpr const char* Positions[] = {"Goalkeeper", "Defender", "Midfielder", "Forward"};
constexpr const char* FirstNames[] = {"Kai",    "Bukayo",  "Martin",    "Gabriel", "William",
                                      "Declan", "Leandro", "Oleksandr", "Ben",     "Jakub"};
constexpr const char* LastNames[] = {"Saka",   "Odegaard",        "Jesus",     "Saliba",
                                     "Rice",   "Trossard",        "Zinchenko", "White",
                                     "Kiwior", "Martinelli Silva"};
constexpr const char* Teams[] = {"HRB", "KST", "MWL", "DNV", "PRT"};

std::string MakeFeed() {
  std::string feed = R"({"targets":[)";
  for (int t = 0; t < 200; ++t) {
    if (t) feed += ',';
    const double start = 1.7e12 + t * 86400000.0;
    feed += R"({"targetName":"match-2024-)" + std::to_string(t) + R"(","startTime":)" +
            std::to_string(static_cast<long long>(start)) + R"(,"endTime":)" +
            std::to_string(static_cast<long long>(start + 6300000.0)) + R"(,"responses":[)";
    for (int r = 0; r < 30; ++r) {
      if (r) feed += ',';
      const std::string id = std::to_string(100000 + t * 30 + r);
      feed += R"({"response":"resp-)" + std::to_string(t) + "-" + std::to_string(r) +
              R"(","votes":)" + std::to_string((t * 7919 + r * 104729) % 50000) +
              R"(,"metaData":{"playerName":")" + FirstNames[(t + r) % 10] + " " +
              LastNames[(t * 3 + r) % 10] + R"(","playerId":"p)" + id + R"(","playerNumber":")" +
              std::to_string(1 + r) + R"(","playerImage":"https://files.example.com/headshots/)" +
              id + R"(.png","playerPosition":")" + Positions[r % 4] + R"(","playerEnabled":)" +
              (r % 5 != 0 ? "true" : "false") + R"(,"correct":)" +
              (r == t % 30 ? "true" : "false") + "}}";
    }
    feed += R"(],"metaData":{"homeTeam":")" + std::string(Teams[t % 5]) + R"(","awayTeam":")" +
            Teams[(t + 1) % 5] + R"(","gameId":"g)" + std::to_string(900000 + t) +
            R"(","correct":false,"title":"Matchday )" + std::to_string(t + 1) + R"("}})";
  }
  return feed + "]}";
}

const std::string& Feed() {
  static const std::string feed = MakeFeed();
  return feed;
}

void BM_FeedMapOnly(benchmark::State& state) {
  const std::string& feed = Feed();
  touchline::platform::JsonParser parser;
  for (auto _ : state) {
    auto result = parser.Parse<TargetsDataModel>(feed);
    if (result.Value.targets.size() != 200) state.SkipWithError("feed not mapped");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_FeedMapOnly);

void BM_FeedArrival(benchmark::State& state) {
  const std::string& feed = Feed();
  touchline::platform::VirtualClock clock;
  touchline::platform::Runtime runtime(clock);
  touchline::Settings& settings = runtime.Context().Get<touchline::Settings>();
  settings.logoPrefix = "https://files.example.com/logos/";
  settings.multipleWinnersIconUrl = "https://files.example.com/several-winners.png";
  auto& dispatcher = runtime.CreateObject("MatchData").AddComponent<DataDispatcher>();
  runtime.RunFrame();

  // Every image the feed names is in the lookup, as after the first arrival of a run.
  auto picture = std::make_shared<touchline::platform::Texture2D>(1, 1);
  auto& lookup = DataDispatcher::UltimateHeadshotLookup(runtime);
  const auto parsed = touchline::platform::ParseJson<TargetsDataModel>(feed);
  for (const auto& target : parsed.Value.targets) {
    for (const auto& answer : target.responses) lookup[answer.metaData.playerImage] = picture;
  }
  for (const char* team : Teams) {
    std::string code(team);
    for (char& c : code) c = static_cast<char>(c - 'A' + 'a');
    lookup[settings.logoPrefix + code + "_dark.png"] = picture;
  }
  lookup[settings.multipleWinnersIconUrl] = picture;

  std::size_t arrived = 0;
  dispatcher.TargetDataModelReceived.Subscribe(dispatcher,
                                               [&](const TargetsDataModel&) { ++arrived; });
  dispatcher.OnMessageReceived(feed);  // warms the parser's buffers, as a run's first feed does
  const std::size_t tasksBefore = runtime.Tasks().RunningCount();
  const std::size_t allocationsBefore = touchline::bench::AllocationCount();
  for (auto _ : state) dispatcher.OnMessageReceived(feed);
  const std::size_t allocations = touchline::bench::AllocationCount() - allocationsBefore;
  if (arrived != static_cast<std::size_t>(state.iterations()) + 1)
    state.SkipWithError("feed not delivered");
  if (runtime.Tasks().RunningCount() != tasksBefore) state.SkipWithError("images requested");
  state.counters["allocs_per_arrival"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
  runtime.Shutdown();
}
BENCHMARK(BM_FeedArrival);

}  // namespace
